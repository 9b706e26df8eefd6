// ViewerDialogs: the viewer pane's dialogs (document properties, password, rotate pages) and the
// loop that opens a protected document.
#pragma once

#include <QPdfDocument>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

class QRadioButton;

// "Dokumenteigenschaften": the document's metadata and the file's facts, read-only. Every value
// sits in a QLabel whose objectName is the field's name (see fieldNames()).
class DocumentPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    // currentPage (0-based) decides which page's size is shown.
    DocumentPropertiesDialog(QPdfDocument* document, const QString& fileName, int currentPage = 0,
                             QWidget* parent = nullptr);

    // The value labels' object names, in the order the dialog shows them.
    static QStringList fieldNames();
    QString fieldText(const QString& fieldName) const;
};

// "Passwort eingeben": asks for the password of a protected document.
class PdfPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PdfPasswordDialog(QWidget* parent = nullptr);
    QString password() const;

private:
    QLineEdit* m_password; // owned by the dialog
};

enum class PdfOpenOutcome {
    Opened,    // the document is loaded
    Cancelled, // the user gave up on the password; the document stays empty
    Failed,    // loading failed for another reason: see document->error()
};

// Loads fileName into document; while the document wants a password, asks for it with
// PdfPasswordDialog, and after a wrong one says so and asks again, until it opens or the user cancels.
PdfOpenOutcome openPdfWithPassword(QPdfDocument* document, const QString& fileName,
                                   QWidget* parent = nullptr);

// The English message of a wrong password (the pane shows it as the pack does, untranslated).
QString incorrectPasswordMessage();

// "Rotate Pages": direction and the pages to turn. The pages field is checked on OK; an unreadable
// or out-of-range entry is reported and the dialog stays open.
class RotatePagesDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Subset { AllPages, EvenPages, OddPages };
    enum class Orientation { Any, Portrait, Landscape };

    // currentPage and selectedPages are 0-based; "Auswahl" is offered only with a selection.
    RotatePagesDialog(QPdfDocument* document, int currentPage, const QList<int>& selectedPages = {},
                      QWidget* parent = nullptr);

    // Clockwise degrees of the chosen direction: 90, 270 or 180.
    int rotation() const;
    // The pages to rotate (0-based, ascending) as the dialog's choices stand; empty while the pages
    // field cannot be read.
    QList<int> pages() const;

    void accept() override;

private:
    QList<int> rangePages(QString* error) const;

    QPointer<QPdfDocument> m_document; // not owned
    int m_pageCount;
    int m_currentPage;
    QList<int> m_selection;
    QComboBox* m_direction;       // owned by the dialog
    QRadioButton* m_all;
    QRadioButton* m_current;
    QRadioButton* m_selected;
    QRadioButton* m_range;
    QLineEdit* m_rangeEdit;
    QComboBox* m_subset;
    QComboBox* m_orientation;
};
