// Scoped clean-up: what is freed and run, in which order, and when.
#include "tools/TryFinally.h"

#include <doctest/doctest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#ifdef VEXLO_TEST_WITH_QT
#include <QObject>
#include <QPointer>
#endif

using Vexlo::Tools::AddToScope;
using Vexlo::Tools::IDoFinally;
using Vexlo::Tools::IDoFinallyHandle;
using Vexlo::Tools::TDoFinally;

namespace {

using Log = std::vector<std::string>;

// Writes its name into a log when destroyed.
class Tracked {
public:
    // The log is kept by reference and written to in the destructor, so a test must declare its
    // Log before the scope handle. Locals are destroyed in reverse order, which keeps the log
    // alive while the entries run.
    Tracked(Log& aLog, std::string aName) : m_log(aLog), m_name(std::move(aName)) {}
    ~Tracked() { m_log.push_back(m_name); }

private:
    Log& m_log;
    std::string m_name;
};

// Tracked has no virtual destructor, so an object of this type has to be deleted through its own
// type; the extra member also lets a test show that the returned pointer keeps that type.
class TrackedDerived final : public Tracked {
public:
    using Tracked::Tracked;
    int extra = 42;
};

} // namespace

TEST_CASE("entries run in the order they were registered")
{
    // Each letter registers one entry: O an object, P a procedure, N a null object.
    struct Row {
        std::string entries;
        Log expected;
    };
    const Row rows[] = {
        {"OPO", {"O1", "P2", "O3"}},  // object, procedure, object
        {"PPO", {"P1", "P2", "O3"}},  // procedures first
        {"OOOO", {"O1", "O2", "O3", "O4"}},
        {"ONP", {"O1", "P3"}},        // null between
    };
    for (const Row& row : rows) {
        INFO(row.entries);
        Log log;
        {
            IDoFinallyHandle scope;
            for (std::size_t i = 0; i < row.entries.size(); ++i) {
                // Names carry the one-based position, so "ONP" expects O1 and P3: the null object
                // uses up position 2 but logs nothing.
                const std::string name = row.entries[i] + std::to_string(i + 1);
                if (row.entries[i] == 'O') {
                    AddToScope(new Tracked(log, name), scope);
                } else if (row.entries[i] == 'N') {
                    AddToScope(static_cast<Tracked*>(nullptr), scope);
                } else {
                    // AddToScope creates the scope for an empty handle, but Add is a member and
                    // needs an existing one. The row "PPO" begins with a procedure and gets here
                    // with an empty handle.
                    if (!scope)
                        scope = std::make_shared<TDoFinally>();
                    // The name is captured by copy because it dies at the end of this loop pass,
                    // long before the procedure runs.
                    scope->Add([&log, name] { log.push_back(name); });
                }
            }
            CHECK(log.empty()); // nothing happens before the scope ends
        }
        CHECK(log == row.expected);
    }
}

TEST_CASE("add returns the object with its type")
{
    Log log;
    IDoFinallyHandle scope;
    auto* created = new TrackedDerived(log, "d");
    auto* returned = AddToScope(created, scope);
    static_assert(std::is_same_v<decltype(returned), TrackedDerived*>);
    CHECK(returned == created);
    CHECK(returned->extra == 42);

    auto* other = new Tracked(log, "t");
    CHECK(scope->Add(other) == other);
    CHECK(TDoFinally::AddToScope(static_cast<Tracked*>(nullptr), scope) == nullptr);
    // Releasing the only handle runs the entries now, while the log can still be checked. The null
    // entry leaves no trace.
    scope.reset();
    CHECK(log == Log{"d", "t"});
}

TEST_CASE("an error after registering still frees")
{
    Log log;
    bool shown = false;
    // The throw unwinds the lambda's locals, so the scope has already freed the dialog when the
    // exception reaches the check outside.
    auto command = [&] {
        IDoFinallyHandle scope;
        auto* dialog = AddToScope(new Tracked(log, "dialog"), scope);
        (void)dialog;
        shown = true;
        throw std::runtime_error("Die Landeskalvung ist nicht vorhanden.");
    };
    CHECK_THROWS_AS(command(), std::runtime_error);
    CHECK(shown);
    CHECK(log == Log{"dialog"});
}

TEST_CASE("a shared handle keeps the scope")
{
    Log log;
    IDoFinallyHandle first;
    AddToScope(new Tracked(log, "a"), first);
    IDoFinallyHandle second = first;
    // Ownership is shared, so the entries wait for the last handle; giving up one of two runs
    // nothing.
    first.reset();
    CHECK(log.empty());
    AddToScope(new Tracked(log, "b"), second); // the copy still adds to the live scope
    second.reset();
    CHECK(log == Log{"a", "b"});
}

TEST_CASE("a second AddToScope uses the same scope")
{
    Log log;
    IDoFinallyHandle scope;
    AddToScope(new Tracked(log, "a"), scope);
    const IDoFinally* created = scope.get();
    AddToScope(new Tracked(log, "b"), scope);
    CHECK(scope.get() == created);
    // A count of 1 shows that the scope keeps no handle to itself; with a second owner, the reset
    // below would run nothing.
    CHECK(scope.use_count() == 1L);
    scope.reset();
    CHECK(log == Log{"a", "b"});
}

TEST_CASE("a null object is allowed")
{
    Log log;
    {
        IDoFinallyHandle scope;
        CHECK(AddToScope(static_cast<Tracked*>(nullptr), scope) == nullptr);
        CHECK(scope); // the scope exists even though it holds only a null entry
        CHECK(scope->Add(nullptr) == nullptr);
        scope->Add(std::function<void()>()); // an empty procedure runs nothing
        AddToScope(new Tracked(log, "after"), scope);
    }
    CHECK(log == Log{"after"});
}

TEST_CASE("an unused handle frees nothing")
{
    IDoFinallyHandle scope;
    CHECK(!scope);
    // Copying an empty handle shares nothing, since no scope exists until something is added.
    IDoFinallyHandle copy = scope;
    CHECK(!copy);
}

TEST_CASE("a procedure sees its caller's variables")
{
    int seen = 0;
    {
        // Declared before the handle, so it is still alive when the scope ends and the procedure
        // reads it through its reference.
        int counter = 1;
        IDoFinallyHandle scope = std::make_shared<TDoFinally>();
        scope->Add([&] { seen = counter; });
        counter = 7; // the procedure reads the variable when it runs, not when registered
    }
    CHECK(seen == 7);
}

#ifdef VEXLO_TEST_WITH_QT
TEST_CASE("a QObject is deleted with its children")
{
    QPointer<QObject> dialog;
    QPointer<QObject> child;
    {
        IDoFinallyHandle scope;
        dialog = AddToScope(new QObject, scope);
        // The parent owns this child and deletes it, so it must not be added to the scope as well,
        // or it would be deleted twice. The QPointers turn null on deletion.
        child = new QObject(dialog);
        // The inner parentheses make this one bool, because doctest cannot take apart an
        // expression with && in it.
        CHECK((dialog && child));
    }
    CHECK(dialog.isNull());
    CHECK(child.isNull());
}
#endif
