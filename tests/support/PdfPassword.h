// Fixtures protected with the standard security handler: one that no password opens, and one
// that opens with its user password.
#pragma once

#include "tests/support/PdfFixture.h"

#include <QCryptographicHash>

#include <utility>

// The pages protected; the handler's check values match no empty user password, so opening it
// without a password fails as a wrong password does.
inline QByteArray protectedPdf(const QList<FixturePage>& pages, FixtureOptions options = {})
{
    // 32 bytes each, written as 64 hex digits because they stand between angle brackets as PDF hex
    // strings.
    const QByteArray o = QByteArray(32, '\x5A').toHex();
    const QByteArray u = QByteArray(32, '\x3C').toHex();
    // The number the dictionary gets when appended next, so it must be taken before the append:
    // two pages and one extra object give 8 + 1 = 9.
    const int encrypt = firstObjectAfterPages(pages.size()) + int(options.extraObjects.size());
    options.extraObjects.append("<< /Filter /Standard /V 1 /R 2 /O <" + o + "> /U <" + u + "> /P -4 >>");
    options.trailerExtra = (options.trailerExtra.isEmpty() ? QByteArray() : options.trailerExtra + ' ') + "/Encrypt "
                           + QByteArray::number(encrypt)
                           + " 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> <0123456789ABCDEF0123456789ABCDEF>]";
    return pagesPdf(pages, options);
}

// RC4 keeps the length and is its own inverse, so the same call encrypts and decrypts. The key
// must not be empty, since its size is a divisor below.
inline QByteArray rc4(const QByteArray& key, const QByteArray& data)
{
    unsigned char state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    // Key schedule: shuffles the 256 values by the key, repeating a short key as often as needed.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(state[i], state[j]);
    }
    QByteArray out(data.size(), Qt::Uninitialized);
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        // Only the low eight bits matter, so a sign-extended data byte does no harm.
        out[n] = char(data[n] ^ state[(state[i] + state[j]) & 0xFF]);
    }
    return out;
}

// One page protected with the standard security handler (revision 2, 40-bit RC4) and a user
// password, its content stream encrypted as the handler requires.
inline QByteArray passwordPdf(const QByteArray& userPassword)
{
    const QByteArray pad = QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
    // Always 32 bytes: a password of 3 bytes is followed by the first 29 of pad, an empty one
    // gives pad itself, a longer one is cut.
    auto padded = [&](const QByteArray& password) { return (password + pad).left(32); };
    const QByteArray id = QByteArray::fromHex("0123456789ABCDEF0123456789ABCDEF");
    const qint32 permissions = -4;
    const QByteArray ownerKey = QCryptographicHash::hash(padded("owner"), QCryptographicHash::Md5).left(5);
    // The owner entry is the padded user password encrypted under a key made from the owner
    // password, 5 bytes being the 40 bits of revision 2.
    const QByteArray o = rc4(ownerKey, padded(userPassword));
    QByteArray p(4, 0);
    // Lowest byte first: -4 is 0xFFFFFFFC and becomes FC FF FF FF.
    for (int i = 0; i < 4; ++i)
        p[i] = char((quint32(permissions) >> (8 * i)) & 0xFF);
    // A reader repeats this hash from the file's own entries, so the order of the parts counts,
    // and o, the permissions and the id must match what is written below.
    const QByteArray key = QCryptographicHash::hash(padded(userPassword) + o + p + id, QCryptographicHash::Md5).left(5);
    // The check value: a reader encrypts pad with the key it derived and compares the result with
    // /U.
    const QByteArray u = rc4(key, pad);

    const QByteArray content = "0 0 0 rg 20 100 160 40 re f\nBT /F1 18 Tf 20 160 Td (Geheim) Tj ET\n";
    const int contentObject = 5;
    // Each object has its own key: the file key, three bytes of object number and two of
    // generation, low bytes first. Here 5 + 5 bytes are hashed, and 10 bytes of the hash are used.
    QByteArray objectKey = key;
    objectKey += char(contentObject & 0xFF);
    objectKey += char(0);
    objectKey += char(0);
    objectKey += char(0);
    objectKey += char(0);
    const QByteArray encrypted = rc4(QCryptographicHash::hash(objectKey, QCryptographicHash::Md5).left(10), content);

    QList<QByteArray> objects;
    // The position in the list becomes the object number. The content must therefore stay fifth,
    // as its key was made for 5, and the encryption dictionary sixth, as the trailer refers to it.
    auto object = [&](const QByteArray& body) { objects.append(body); };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Count 1 /Kids [4 0 R] >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R >>");
    object("<< /Length " + QByteArray::number(encrypted.size()) + " >>\nstream\n" + encrypted + "\nendstream");
    object("<< /Filter /Standard /V 1 /R 2 /O <" + o.toHex() + "> /U <" + u.toHex() + "> /P " + QByteArray::number(permissions) + " >>");
    return buildPdf(objects, "/Encrypt 6 0 R /ID [<" + id.toHex() + "> <" + id.toHex() + ">]");
}
