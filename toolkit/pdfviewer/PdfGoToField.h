// PdfGoToField: the command bar's "Gehe zu" field, which takes a provision as its readers cite it
// ("§ 6", "Art. 6 Abs. 2") or a page ("S. 12") and shows it (see engine/PdfSectionRef.h for what
// it reads).
//
// A section is looked up in the outline, which the bookmarks page reads; the field asks for it when
// it is not there yet and goes on once it has come. A subsection waits for its section's page texts
// and the place of its "(n)" on the page; so does a section whose entry leads to its page but to no
// place on it, for the place of its heading. Every jump is one step of the page view's history, so
// Alt+Left returns from it. What is not found is said in the field itself ("§ 99 nicht gefunden"),
// not in a dialog, until the next key typed there. While the user reads, the field's placeholder
// names the section at the top of the view.
#pragma once

#include "toolkit/pdfviewer/engine/PdfSectionRef.h"

#include <QLineEdit>
#include <QPointF>
#include <QPointer>

#include <optional>

class BookmarksPage;
class PdfEngine;
class PdfPageView;
class QAction;

class PdfGoToField : public QLineEdit
{
    Q_OBJECT

public:
    // Follows the engine's document, shown in the view, with its outline from the bookmarks page.
    PdfGoToField(PdfEngine* engine, PdfPageView* view, BookmarksPage* bookmarks, QWidget* parent = nullptr);
    ~PdfGoToField() override;

    // Ctrl+G: the focus into the field with its text selected. Not on the bar (the field is); the
    // pane adds it to itself, so the keys work anywhere in it.
    QAction* focusAction() const { return m_focusAction; }

    // Goes to the section or page, as typing it and Enter do.
    void goTo(const QString& typed);
    // Whether the field says that what was typed is not there.
    bool showsNotFound() const { return m_notFound; }
    // Whether a jump waits for the outline or a section's text.
    bool isBusy() const { return m_pending.has_value(); }

Q_SIGNALS:
    // A jump was made (page from 0).
    void jumped(int page);
    // What was typed is not there; the field says so.
    void notFound(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Pending
    {
        PdfSectionRef ref;
        quint64 epoch = 0;
        int entry = -1;     // the section's outline entry, once found
        int firstPage = -1; // the pages whose texts are searched, for a subsection or the heading
        int lastPage = -1;
        // Where the subsection's "(n)" or the heading stands in its page's text, while its place on
        // the page is awaited.
        int markPage = -1;
        int markStart = -1;
        int markLength = 0;
    };

    void reset();
    // Whether the outline of the shown document is there (indexed then); asks for it if not.
    bool outlineReady(bool ask);
    void resume();
    // Looks for the subsection or heading once the pages' texts are there.
    void continueInText();
    void onMatchBoundsReady(int page, int start, int length, const QList<QPolygonF>& bounds);
    bool goToPage(const PdfSectionRef& ref);
    // Shows the place, and gives the keys to the pages unless the field has more to say.
    void jump(int page, QPointF location, bool focusPages = true);
    void showNotFound(const QString& what);
    void clearNotFound();
    void updateHint();
    QString defaultHint() const;

    QPointer<PdfEngine> m_engine;      // not owned
    QPointer<PdfPageView> m_view;      // not owned
    QPointer<BookmarksPage> m_bookmarks; // not owned
    QAction* m_focusAction;            // child of the field
    PdfSectionIndex m_index;
    quint64 m_indexEpoch = 0;          // of the document m_index belongs to; 0: none
    std::optional<Pending> m_pending;
    bool m_notFound = false;
};
