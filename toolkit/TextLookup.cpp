// TextLookup
#include "toolkit/TextLookup.h"

#include <QHash>

namespace {
// One store per process, used from the user-interface thread only (as the pack's store).
QHash<QString, QString>& replacements()
{
    static QHash<QString, QString> store;
    return store;
}
} // namespace

void cxSetResourceString(QStringView identity, const QString& text)
{
    replacements().insert(identity.toString(), text);
}

QString cxGetResourceString(QStringView identity, QStringView englishDefault)
{
    const auto& store = replacements();
    const auto it = store.constFind(identity.toString());
    return it != store.constEnd() ? *it : englishDefault.toString();
}

bool cxHasResourceString(QStringView identity)
{
    return replacements().contains(identity.toString());
}

void cxClearResourceStrings()
{
    replacements().clear();
}
