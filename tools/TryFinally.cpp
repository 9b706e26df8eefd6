// Unit Vexlo.Tools.TryFinally.
#include "tools/TryFinally.h"

#include <utility>

namespace Vexlo::Tools {

TDoFinallyRun::TDoFinallyRun(std::function<void()> aProc) : Proc(std::move(aProc)) {}

TDoFinallyRun::~TDoFinallyRun()
{
    if (Proc)
        Proc();
}

TDoFinally::TDoFinally() = default;

TDoFinally::~TDoFinally()
{
    // Take every entry out first, then handle them first-added first, so objects and procedures
    // keep one sequence whatever the vector's own destruction order is.
    std::vector<std::unique_ptr<TFinallyEntry>> entries = std::move(FFreeObjectList);
    FFreeObjectList.clear();
    for (auto& entry : entries)
        entry.reset();
}

void TDoFinally::Add(std::function<void()> aProc)
{
    Add(new TDoFinallyRun(std::move(aProc)));
}

void TDoFinally::AddEntry(std::unique_ptr<TFinallyEntry> aEntry)
{
    FFreeObjectList.push_back(std::move(aEntry));
}

} // namespace Vexlo::Tools
