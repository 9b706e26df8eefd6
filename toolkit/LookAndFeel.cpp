/*
 * Stores look-and-feel values and announces changes: each setter of the first class also marks its
 * value as assigned, which lets PaintsNative prefer it over the skin, while the controller puts a
 * palette straight on its parent widget.
 */
#include "toolkit/LookAndFeel.h"

#include "toolkit/SkinController.h"

#include <QWidget>

void TcxLookAndFeel::SetNativeStyle(bool value)
{
    m_nativeStyle = value;
    m_assigned |= lfvNativeStyle;
    Q_EMIT changed();
}

void TcxLookAndFeel::SetSkinName(const QString& value)
{
    m_skinName = value;
    m_assigned |= lfvSkinName;
    Q_EMIT changed();
}

void TcxLookAndFeel::SetKind(int value)
{
    m_kind = value;
    m_assigned |= lfvKind;
    Q_EMIT changed();
}

void TcxLookAndFeel::SetAssignedValues(int values)
{
    // Replaces the whole mask; clearing lfvNativeStyle hands the decision back to the active skin
    // but keeps the stored value.
    m_assigned = values;
    Q_EMIT changed();
}

bool TcxLookAndFeel::PaintsNative() const
{
    if (m_assigned & lfvNativeStyle)
        return m_nativeStyle;
    const auto* controller = TdxSkinController::Active();
    return !(controller && controller->IsSkinned());
}

void TcxLookAndFeelController::SetNativeStyle(bool value)
{
    m_nativeStyle = value;
    if (auto* form = qobject_cast<QWidget*>(parent())) {
        if (value)
            form->setPalette(TdxSkinController::NativePalette());
        else
            form->setPalette(QPalette());
    }
}
