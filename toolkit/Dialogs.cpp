// Dialogs
#include "toolkit/Dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

// Asks for a file to open, either through Qt's file dialog or through an installed hook that
// answers instead. One process-wide slot holds the hook, and each run of the dialog looks there
// first. Both ways end in the same result: an absolute path stored as the file name, or a cancel
// that leaves the earlier name untouched.
OpenDialogHook& hookSlot()
{
    static OpenDialogHook hook;
    return hook;
}

// Keeps folders and files the user may execute.
class ExecutableFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!model)
            return true;
        // Folders always pass, otherwise the user could not browse down to the programs inside
        // them.
        const QFileInfo info = model->fileInfo(model->index(row, 0, parent));
        return info.isDir() || (info.isFile() && info.isExecutable());
    }
};

} // namespace

OpenDialogHook setOpenDialogHook(OpenDialogHook hook)
{
    // The old hook is handed back so that a test can put it back when it ends.
    OpenDialogHook previous = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return previous;
}

QStringList TOpenDialog::nameFilters() const
{
    QStringList filters;
    const QStringList parts = m_filter.split(u'|');
    // Steps by pairs, so a last part without a partner is dropped and an empty filter gives an
    // empty list. "Programs|*.exe;*.com" becomes "Programs (*.exe *.com)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ');
        // Qt reads the patterns from the parentheses; add them when the description lacks them.
        if (description.contains(u'(') && description.endsWith(u')'))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + u')';
    }
    return filters;
}

bool TOpenDialog::Execute(QWidget* owner)
{
    if (hookSlot()) {
        const QString chosen = hookSlot()(*this);
        if (chosen.isEmpty())
            return false;
        m_fileName = QFileInfo(chosen).absoluteFilePath();
        return true;
    }
    QFileDialog dialog(owner, m_title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (m_executablesOnly) {
        // A permission filter needs Qt's own dialog: native ones take name patterns only.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        // The dialog is the parent and deletes the filter on return.
        dialog.setProxyModel(new ExecutableFilter(&dialog));
    } else if (!m_filter.isEmpty()) {
        dialog.setNameFilters(nameFilters());
    }
    // A preset without a folder resolves against the current directory.
    if (!m_fileName.isEmpty()) {
        const QFileInfo preset(m_fileName);
        dialog.setDirectory(preset.absolutePath());
        dialog.selectFile(preset.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_fileName = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    return true;
}
