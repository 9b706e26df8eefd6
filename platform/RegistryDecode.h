// RegistryDecode: how the Windows side turns the system's answers into values. Kept apart from the
// system calls so that both the reading loop and the decoding can be checked on every system.
#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::registry {

enum class QueryStatus { Ok, MoreData, Failed };

// One call of the system's value query: copies at most aSize bytes into aBuffer (null: only the
// size is asked) and sets aSize to the bytes copied, or to the size needed when they do not fit.
using Query = std::function<QueryStatus(std::uint8_t* aBuffer, std::uint32_t& aSize)>;

// The bytes of a value that another program may rewrite, larger, between the calls: asks again
// with the size reported last, a few times; nothing when the value never held still long enough
// for one whole read, or the query failed.
std::optional<std::vector<std::uint8_t>> readValueBytes(const Query& aQuery);

// The typed value of a value's bytes. Nothing for a DWORD shorter than four bytes or a QWORD
// shorter than eight: the registry stores such values, but they hold no number, and reading them
// as 0 would pass for a real answer.
std::optional<RegistryValue> decodeValue(std::uint32_t aType, std::vector<std::uint8_t> aBytes);

} // namespace platform::registry
