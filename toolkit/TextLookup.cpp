// TextLookup
#include "toolkit/TextLookup.h"

#include <QHash>

namespace {

struct DefaultText
{
    QString identity;
    QString englishDefault; // null while no caller has named it
};

// The two lists in step (index i of one belongs to index i of the other), plus an index by identity
// so that a lookup does not walk the lists.
struct Store
{
    QList<DefaultText> defaults;
    QStringList replacements;
    QHash<QString, qsizetype> position;
};

Store& store()
{
    static Store s;
    return s;
}

void replace(QStringView identity, QStringView englishDefault, bool defaultKnown, const QString& text)
{
    Store& s = store();
    const QString key = identity.toString();
    const auto it = s.position.constFind(key);
    if (it != s.position.constEnd()) {
        s.replacements[*it] = text;
        if (defaultKnown && s.defaults[*it].englishDefault.isNull())
            s.defaults[*it].englishDefault = englishDefault.toString();
        return;
    }
    QString def;
    if (defaultKnown)
        def = englishDefault.isNull() ? QStringLiteral("") : englishDefault.toString();
    s.position.insert(key, s.defaults.size());
    s.defaults.append({key, def});
    s.replacements.append(text);
}

} // namespace

QString cxQualifiedIdentity(QStringView family, QStringView name)
{
    return family.toString() + u':' + name.toString();
}

void cxSetResourceString(QStringView identity, const QString& text)
{
    replace(identity, {}, false, text);
}

void cxSetResourceString(QStringView identity, QStringView englishDefault, const QString& text)
{
    replace(identity, englishDefault, true, text);
}

QString cxGetResourceString(QStringView identity, QStringView englishDefault)
{
    Store& s = store();
    const auto it = s.position.constFind(identity.toString());
    if (it == s.position.constEnd())
        return englishDefault.toString();
    // A text replaced without its default learns it from the first caller that names it.
    if (s.defaults[*it].englishDefault.isNull())
        s.defaults[*it].englishDefault = englishDefault.isNull() ? QStringLiteral("") : englishDefault.toString();
    return s.replacements.at(*it);
}

bool cxHasResourceString(QStringView identity)
{
    return store().position.contains(identity.toString());
}

QString cxGetResourceStringDefault(QStringView identity)
{
    const Store& s = store();
    const auto it = s.position.constFind(identity.toString());
    return it != s.position.constEnd() ? s.defaults.at(*it).englishDefault : QString();
}

qsizetype cxResourceStringCount()
{
    return store().defaults.size();
}

QList<TcxResourceStringEntry> cxResourceStrings()
{
    const Store& s = store();
    QList<TcxResourceStringEntry> result;
    result.reserve(s.defaults.size());
    for (qsizetype i = 0; i < s.defaults.size(); ++i)
        result.append({s.defaults.at(i).identity, s.defaults.at(i).englishDefault, s.replacements.at(i)});
    return result;
}

void cxClearResourceStrings()
{
    Store& s = store();
    s.defaults.clear();
    s.replacements.clear();
    s.position.clear();
}
