// The form base: create event after construction, modal results, close query, the default error display.
#include "toolkit/Forms.h"
#include "toolkit/MessageDialog.h"

#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Writes each handler call into events, in call order, and lets a test steer the handlers through
// the public fields. The handlers read those fields at the moment they run, so a test may still
// change them while the form is open.
class ProbeForm : public TForm
{
public:
    explicit ProbeForm(bool* constructed) : m_constructed(constructed) {}

    QStringList events;
    bool allowClose = true;
    bool throwOnShow = false;
    int resultFromQuery = mrNone; // a result the close query sets, as an edit dialog's does
    TCloseAction closeAction = TCloseAction::caHide;

protected:
    void FormCreate(QObject*) override
    {
        // The create event sees the completed object.
        events << (m_constructed && *m_constructed ? QStringLiteral("create-after-ctor")
                                                   : QStringLiteral("create"));
    }
    void FormShow(QObject*) override
    {
        events << QStringLiteral("show");
        if (throwOnShow)
            throw std::runtime_error("Die Landeskalvung fehlt");
    }
    bool CloseQuery() override
    {
        events << QStringLiteral("query");
        // The result is set from inside the query, so the form base is already closing when
        // SetModalResult is called.
        if (resultFromQuery != mrNone)
            SetModalResult(resultFromQuery);
        return allowClose;
    }
    void FormClose(QObject*, TCloseAction& action) override
    {
        events << QStringLiteral("close");
        // The action goes back to the form base by reference; with caNone the close is dropped and
        // close() returns false.
        action = closeAction;
    }

private:
    // Not owned and may be null; FormCreate is its only reader.
    bool* m_constructed;
};

// Takes the place of the message dialog while it lives: a request is stored and answered with
// IDOK, so no box waits for a user. The hook holds this object's address, so the recorder must
// stay where it was built, and its destructor has to clear the hook.
struct HookRecorder {
    QList<MessageDialogRequest> shown;
    HookRecorder()
    {
        setMessageDialogHook([this](const MessageDialogRequest& r) {
            shown << r;
            return IDOK;
        });
    }
    ~HookRecorder() { setMessageDialogHook({}); }
};

} // namespace

class tst_Forms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createEventRunsOnceAfterConstruction()
    {
        bool constructed = true;
        std::unique_ptr<ProbeForm> form(makeForm<ProbeForm>(&constructed));
        // The whole list is compared, so a second create event, or a show event before show(),
        // fails here too.
        QCOMPARE(form->events, QStringList{QStringLiteral("create-after-ctor")});
    }

    void modalResultEndsTheLoop_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("allowClose");
        QTest::addColumn<int>("expected");
        QTest::newRow("ok") << int(mrOk) << true << int(mrOk);
        QTest::newRow("abort") << int(mrAbort) << true << int(mrAbort);
        // A refused close query keeps the dialog open; the close box then ends it with "cancel".
        QTest::newRow("refused") << int(mrOk) << false << int(mrCancel);
    }
    void modalResultEndsTheLoop()
    {
        QFETCH(int, result);
        QFETCH(bool, allowClose);
        QFETCH(int, expected);
        std::unique_ptr<ProbeForm> form(makeForm<ProbeForm>(nullptr));
        form->allowClose = allowClose;
        ProbeForm* f = form.get();
        // Has to be queued before ShowModal, which does not return until the dialog ends; the zero
        // timer fires once the dialog's loop runs. With f as context the call is dropped if the
        // form is gone.
        QTimer::singleShot(0, f, [f, result] {
            f->SetModalResult(result);
            if (f->ModalResult() == mrNone) { // refused: still showing
                QVERIFY(f->isVisible());
                // Must come before close(), or the second query would refuse as well and ShowModal
                // would not return.
                f->allowClose = true;
                f->close();
            }
        });
        // In the "refused" row mrOk is set, the query says no, the result falls back to mrNone,
        // and close() then ends the loop with mrCancel.
        QCOMPARE(form->ShowModal(), expected);
        QVERIFY(!form->isVisible());
        QVERIFY(form->events.contains(QStringLiteral("show")));
    }

    void resultSetInCloseQueryClosesOnce()
    {
        std::unique_ptr<ProbeForm> form(makeForm<ProbeForm>(nullptr));
        form->resultFromQuery = mrOk;
        ProbeForm* f = form.get();
        QTimer::singleShot(0, f, [f] { f->close(); }); // the close box: "cancel", then the query
        // The result from the query wins over the "cancel" that the close box brought.
        QCOMPARE(form->ShowModal(), int(mrOk));
        // Setting a result normally starts a close of its own; within a running query it must not
        // ask again or close twice.
        QCOMPARE(form->events.count(QStringLiteral("query")), 1);
        QCOMPARE(form->events.count(QStringLiteral("close")), 1);
    }

    void closeActionNoneKeepsTheWindow()
    {
        std::unique_ptr<ProbeForm> form(makeForm<ProbeForm>(nullptr));
        form->closeAction = TCloseAction::caNone;
        form->show();
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        form->closeAction = TCloseAction::caHide;
        QVERIFY(form->close());
        // One query for each of the two close() calls; the caNone action is applied only after its
        // query has agreed.
        QCOMPARE(form->events.filter(QStringLiteral("query")).size(), 2);
    }

    void errorInHandlerReachesDefaultDisplay()
    {
        // Installed before the form is shown, as the error is displayed during show().
        HookRecorder recorder;
        std::unique_ptr<ProbeForm> form(makeForm<ProbeForm>(nullptr));
        form->throwOnShow = true;
        form->show(); // the exception must not cross the event loop
        QCOMPARE(recorder.shown.size(), 1);
        // The thrown text has no full stop; the default display adds it.
        QCOMPARE(recorder.shown[0].text, QStringLiteral("Die Landeskalvung fehlt."));
        QCOMPARE(recorder.shown[0].caption, ApplicationTitle());
        QCOMPARE(recorder.shown[0].type, TMsgDlgType::mtError);
        QCOMPARE(recorder.shown[0].buttons, unsigned(MB_OK));
    }

    // A full stop is added after a letter or a digit; after a full stop, a quote or an exclamation
    // mark the text stays as it is, and so does an empty one.
    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << QStringLiteral("Fehler") << QStringLiteral("Fehler.");
        QTest::newRow("full stop") << QStringLiteral("Fehler.") << QStringLiteral("Fehler.");
        QTest::newRow("quote") << QStringLiteral("nicht \"x\"") << QStringLiteral("nicht \"x\"");
        QTest::newRow("exclamation") << QStringLiteral("installiert!") << QStringLiteral("installiert!");
        QTest::newRow("digit") << QStringLiteral("Code 5") << QStringLiteral("Code 5.");
        QTest::newRow("empty") << QString() << QString();
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        HookRecorder recorder;
        ShowDefaultError(message);
        // Holds for the "empty" row too: an empty message still brings up one dialog.
        QCOMPARE(recorder.shown.size(), 1);
        QCOMPARE(recorder.shown[0].text, shown);
    }

    void applicationTitleFromProgramFile()
    {
        // tst_Forms → "tst_forms": up to the first full stop, letters after the first in lower case.
        QCOMPARE(ApplicationTitle(), QStringLiteral("tst_forms"));
    }
};

// Forms are windows, so they need the application object that QTEST_MAIN creates before the tests
// run.
QTEST_MAIN(tst_Forms)
#include "tst_Forms.moc"
