// QtTranslations
#include "l10n/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// Owned by the application object, so it lives exactly as long as the texts are needed.
QPointer<QTranslator> s_translator;

// The exact file: QTranslator's own search would fall back to other names (e.g. "qtbase.qm").
QString catalogFile(const QString& dir)
{
    return QDir(dir).filePath(QStringLiteral("qtbase_de.qm"));
}

} // namespace

QStringList QtTranslationSearchDirs()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool InstallQtGermanTranslations()
{
    return InstallQtGermanTranslations(QtTranslationSearchDirs());
}

bool InstallQtGermanTranslations(const QStringList& aSearchDirs)
{
    if (s_translator)
        return true;
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    auto* translator = new QTranslator(app);
    for (const QString& dir : aSearchDirs) {
        if (dir.isEmpty())
            continue;
        const QString file = catalogFile(dir);
        if (QFileInfo::exists(file) && translator->load(file) && QCoreApplication::installTranslator(translator)) {
            s_translator = translator;
            return true;
        }
    }
    delete translator;
    return false;
}

QString InstalledQtTranslationFile()
{
    return s_translator ? s_translator->filePath() : QString();
}

void RemoveQtGermanTranslations()
{
    if (!s_translator)
        return;
    QCoreApplication::removeTranslator(s_translator);
    delete s_translator;
}
