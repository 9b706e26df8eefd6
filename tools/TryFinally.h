// Unit Vexlo.Tools.TryFinally: a scope that frees objects and runs clean-up procedures when the
// routine that owns it ends, also when the routine is left by an exception.
//
//   Vexlo::Tools::IDoFinallyHandle scope;                       // empty at first
//   auto* dlg = Vexlo::Tools::AddToScope(new TFormAbout, scope);
//   dlg->ShowModal();
//   // leaving the routine releases the handle: the dialog is deleted
//
// Handles share the scope (copies keep it alive); the last handle to go destroys it, and the
// scope then deletes its objects and runs its procedures strictly in registration order.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vexlo::Tools {

// One registered entry; destroying it does its clean-up.
class TFinallyEntry {
public:
    virtual ~TFinallyEntry() = default;
};

// Owns one object and deletes it (with `delete`, so QObjects work too) when destroyed.
template <class T>
class TFinallyObject final : public TFinallyEntry {
public:
    explicit TFinallyObject(T* aObject) noexcept : FObject(aObject) {}
    ~TFinallyObject() override { delete FObject; }
    TFinallyObject(const TFinallyObject&) = delete;
    TFinallyObject& operator=(const TFinallyObject&) = delete;

private:
    T* FObject; // owned; may be null
};

// Carries one clean-up procedure and runs it when destroyed. An exception escaping the
// procedure ends the program (std::terminate), as for any exception leaving a destructor.
class TDoFinallyRun {
public:
    explicit TDoFinallyRun(std::function<void()> aProc);
    virtual ~TDoFinallyRun();
    TDoFinallyRun(const TDoFinallyRun&) = delete;
    TDoFinallyRun& operator=(const TDoFinallyRun&) = delete;

    std::function<void()> Proc;
};

class IDoFinally {
public:
    virtual ~IDoFinally() = default;

    // Registers aObject (null allowed: it frees nothing) and returns it unchanged. The scope
    // deletes it at its end; nobody else may, and an object must be registered only once.
    template <class T>
        requires std::is_object_v<T>
    T* Add(T* aObject)
    {
        std::unique_ptr<TFinallyObject<T>> entry;
        try {
            entry = std::make_unique<TFinallyObject<T>>(aObject);
        } catch (...) {
            delete aObject; // the scope owns it from the call on, even when the call fails
            throw;
        }
        AddEntry(std::move(entry));
        return aObject;
    }
    std::nullptr_t Add(std::nullptr_t)
    {
        AddEntry(nullptr);
        return nullptr;
    }

    // Registers a procedure to run at the scope's end, in turn with the objects.
    virtual void Add(std::function<void()> aProc) = 0;

protected:
    virtual void AddEntry(std::unique_ptr<TFinallyEntry> aEntry) = 0;
};

// The caller's scope handle: empty until the first AddToScope; copies share the scope.
using IDoFinallyHandle = std::shared_ptr<IDoFinally>;

class TDoFinally final : public IDoFinally {
public:
    TDoFinally();
    ~TDoFinally() override;
    TDoFinally(const TDoFinally&) = delete;
    TDoFinally& operator=(const TDoFinally&) = delete;

    using IDoFinally::Add;
    void Add(std::function<void()> aProc) override;

    // Creates the scope in aHandle when it is empty, registers aObject with it and returns
    // aObject with its own type.
    template <class T>
    static T* AddToScope(T* aObject, IDoFinallyHandle& aHandle)
    {
        if (!aHandle)
            aHandle = std::make_shared<TDoFinally>();
        return aHandle->Add(aObject);
    }

protected:
    void AddEntry(std::unique_ptr<TFinallyEntry> aEntry) override;

private:
    std::vector<std::unique_ptr<TFinallyEntry>> FFreeObjectList; // owned, in registration order
};

template <class T>
T* AddToScope(T* aObject, IDoFinallyHandle& aHandle)
{
    return TDoFinally::AddToScope(aObject, aHandle);
}

} // namespace Vexlo::Tools
