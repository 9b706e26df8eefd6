// cxConstantsGerman
#include "l10n/cxConstantsGerman.h"

#include "l10n/cxConstantsGermanTable.h"
#include "toolkit/FormatController.h"
#include "toolkit/TextLookup.h"

#include <QString>
#include <QStringView>

namespace {
int s_initCount = 0;
}

void InitializeCxConstantsGerman()
{
    if (s_initCount++ != 0)
        return;
    for (const cxConstantsGerman::Entry& entry : cxConstantsGerman::Table())
        cxSetResourceString(QStringView(entry.identity), QStringView(entry.englishDefault),
                            QString::fromUtf16(entry.german));
    // The date editors' input rules are built from the typed date words, which are German only now.
    cxFormatController().GetFormats();
}

void FinalizeCxConstantsGerman()
{
    if (s_initCount > 0)
        --s_initCount;
}
