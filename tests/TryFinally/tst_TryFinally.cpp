// Scoped clean-up: what is freed and run, in which order, and when.
#include "tools/TryFinally.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include <stdexcept>
#include <type_traits>

using Vexlo::Tools::AddToScope;
using Vexlo::Tools::IDoFinally;
using Vexlo::Tools::IDoFinallyHandle;
using Vexlo::Tools::TDoFinally;

namespace {

// Writes its name into a log when destroyed.
class Tracked {
public:
    Tracked(QStringList& aLog, QString aName) : m_log(aLog), m_name(std::move(aName)) {}
    ~Tracked() { m_log << m_name; }

private:
    QStringList& m_log;
    QString m_name;
};

class TrackedDerived final : public Tracked {
public:
    using Tracked::Tracked;
    int extra = 42;
};

} // namespace

class tst_TryFinally : public QObject {
    Q_OBJECT

private slots:
    void registrationOrder_data();
    void registrationOrder();
    void addReturnsTheObjectWithItsType();
    void errorAfterRegisteringStillFrees();
    void sharedHandleKeepsScope();
    void secondAddToScopeUsesSameScope();
    void nullObjectIsAllowed();
    void unusedHandleFreesNothing();
    void procedureSeesCallersVariables();
    void qobjectIsDeleted();
};

void tst_TryFinally::registrationOrder_data()
{
    // Each letter registers one entry: O an object, P a procedure, N a null object.
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("object, procedure, object") << "OPO" << QStringList{"O1", "P2", "O3"};
    QTest::newRow("procedures first") << "PPO" << QStringList{"P1", "P2", "O3"};
    QTest::newRow("objects only") << "OOOO" << QStringList{"O1", "O2", "O3", "O4"};
    QTest::newRow("null between") << "ONP" << QStringList{"O1", "P3"};
}

void tst_TryFinally::registrationOrder()
{
    QFETCH(QString, entries);
    QFETCH(QStringList, expected);

    QStringList log;
    {
        IDoFinallyHandle scope;
        for (int i = 0; i < entries.size(); ++i) {
            const QString name = entries.at(i) + QString::number(i + 1);
            if (entries.at(i) == u'O') {
                AddToScope(new Tracked(log, name), scope);
            } else if (entries.at(i) == u'N') {
                AddToScope(static_cast<Tracked*>(nullptr), scope);
            } else {
                if (!scope)
                    scope = std::make_shared<TDoFinally>();
                scope->Add([&log, name] { log << name; });
            }
        }
        QVERIFY(log.isEmpty()); // nothing happens before the scope ends
    }
    QCOMPARE(log, expected);
}

void tst_TryFinally::addReturnsTheObjectWithItsType()
{
    QStringList log;
    IDoFinallyHandle scope;
    auto* created = new TrackedDerived(log, "d");
    auto* returned = AddToScope(created, scope);
    static_assert(std::is_same_v<decltype(returned), TrackedDerived*>);
    QCOMPARE(returned, created);
    QCOMPARE(returned->extra, 42);

    auto* other = new Tracked(log, "t");
    QCOMPARE(scope->Add(other), other);
    QCOMPARE(TDoFinally::AddToScope(static_cast<Tracked*>(nullptr), scope), nullptr);
    scope.reset();
    QCOMPARE(log, (QStringList{"d", "t"}));
}

void tst_TryFinally::errorAfterRegisteringStillFrees()
{
    QStringList log;
    bool shown = false;
    auto command = [&] {
        IDoFinallyHandle scope;
        auto* dialog = AddToScope(new Tracked(log, "dialog"), scope);
        Q_UNUSED(dialog);
        shown = true;
        throw std::runtime_error("Die Landeskalvung ist nicht vorhanden.");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, command());
    QVERIFY(shown);
    QCOMPARE(log, QStringList{"dialog"});
}

void tst_TryFinally::sharedHandleKeepsScope()
{
    QStringList log;
    IDoFinallyHandle first;
    AddToScope(new Tracked(log, "a"), first);
    IDoFinallyHandle second = first;
    first.reset();
    QVERIFY(log.isEmpty());
    AddToScope(new Tracked(log, "b"), second); // the copy still adds to the live scope
    second.reset();
    QCOMPARE(log, (QStringList{"a", "b"}));
}

void tst_TryFinally::secondAddToScopeUsesSameScope()
{
    QStringList log;
    IDoFinallyHandle scope;
    AddToScope(new Tracked(log, "a"), scope);
    const IDoFinally* created = scope.get();
    AddToScope(new Tracked(log, "b"), scope);
    QCOMPARE(scope.get(), created);
    QCOMPARE(scope.use_count(), 1L);
    scope.reset();
    QCOMPARE(log, (QStringList{"a", "b"}));
}

void tst_TryFinally::nullObjectIsAllowed()
{
    QStringList log;
    {
        IDoFinallyHandle scope;
        QCOMPARE(AddToScope(static_cast<Tracked*>(nullptr), scope), nullptr);
        QVERIFY(scope); // the scope exists even though it holds only a null entry
        QCOMPARE(scope->Add(nullptr), nullptr);
        scope->Add(std::function<void()>()); // an empty procedure runs nothing
        AddToScope(new Tracked(log, "after"), scope);
    }
    QCOMPARE(log, QStringList{"after"});
}

void tst_TryFinally::unusedHandleFreesNothing()
{
    IDoFinallyHandle scope;
    QVERIFY(!scope);
    IDoFinallyHandle copy = scope;
    QVERIFY(!copy);
}

void tst_TryFinally::procedureSeesCallersVariables()
{
    int seen = 0;
    {
        int counter = 1;
        IDoFinallyHandle scope = std::make_shared<TDoFinally>();
        scope->Add([&] { seen = counter; });
        counter = 7; // the procedure reads the variable when it runs, not when registered
    }
    QCOMPARE(seen, 7);
}

void tst_TryFinally::qobjectIsDeleted()
{
    QPointer<QObject> dialog;
    QPointer<QObject> child;
    {
        IDoFinallyHandle scope;
        dialog = AddToScope(new QObject, scope);
        child = new QObject(dialog);
        QVERIFY(dialog && child);
    }
    QVERIFY(dialog.isNull());
    QVERIFY(child.isNull());
}

QTEST_GUILESS_MAIN(tst_TryFinally)
#include "tst_TryFinally.moc"
