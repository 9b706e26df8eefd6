// Dialogs: the window framework's file-open dialog.
// The filter is given as the framework writes it: description and pattern pairs separated by '|'
// ("Exe-Dateien (*.exe)|*.exe"). Tests install a hook that answers in place of the user.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

class TOpenDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    explicit TOpenDialog(QObject* parent = nullptr) : QObject(parent) {}

    QString Filter() const { return m_filter; }
    void SetFilter(const QString& filter) { m_filter = filter; }
    // Preset before Execute; after a confirmed Execute, the chosen file's full path.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    // Offers only files the user may run (and folders to get there), whatever their name; for
    // systems where programs carry no extension.
    bool ExecutablesOnly() const { return m_executablesOnly; }
    void SetExecutablesOnly(bool value) { m_executablesOnly = value; }

    // The filter as Qt's name filters ("Exe-Dateien (*.exe)").
    QStringList nameFilters() const;

    // Runs the dialog modally over the owner; true when the user confirmed a file.
    bool Execute(QWidget* owner = nullptr);

private:
    QString m_filter;
    QString m_fileName;
    QString m_title;
    bool m_executablesOnly = false;
};

// Answers in place of the user: gets the dialog (filter, preset file name), returns the chosen
// file's path or an empty text for cancel.
using OpenDialogHook = std::function<QString(const TOpenDialog&)>;
// Replaces the dialog (tests); an empty hook restores it. Returns the previous hook.
OpenDialogHook setOpenDialogHook(OpenDialogHook hook);
