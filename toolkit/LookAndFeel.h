// LookAndFeel: the look-and-feel objects of the component pack's controls and layout control.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

enum TcxLookAndFeelKind { lfFlat, lfStandard, lfUltraFlat, lfOffice11 };

// Which look-and-feel values a control sets itself instead of taking them from the application.
enum TcxLookAndFeelValue {
    lfvKind = 0x1,
    lfvNativeStyle = 0x2,
    lfvSkinName = 0x4,
    lfvScrollbarMode = 0x8
};

// A control's look and feel. Values not in AssignedValues come from the application's skin.
class TcxLookAndFeel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool NativeStyle READ NativeStyle WRITE SetNativeStyle)
    Q_PROPERTY(QString SkinName READ SkinName WRITE SetSkinName)
    Q_PROPERTY(int Kind READ Kind WRITE SetKind)
    Q_PROPERTY(int AssignedValues READ AssignedValues WRITE SetAssignedValues)

public:
    explicit TcxLookAndFeel(QObject* owner = nullptr) : QObject(owner) {}

    bool NativeStyle() const { return m_nativeStyle; }
    void SetNativeStyle(bool value);
    QString SkinName() const { return m_skinName; }
    void SetSkinName(const QString& value);
    int Kind() const { return m_kind; }
    void SetKind(int value);
    int AssignedValues() const { return m_assigned; }
    void SetAssignedValues(int values);

    // Whether the control paints natively: its own native style when assigned, else the
    // application's (native unless a skin is active).
    bool PaintsNative() const;

Q_SIGNALS:
    void changed();

private:
    bool m_nativeStyle = false;
    QString m_skinName;
    int m_kind = lfUltraFlat;
    int m_assigned = 0;
};

// Look-and-feel settings a form places for itself. With NativeStyle its owner form paints with
// the application's native palette instead of the skin.
class TcxLookAndFeelController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool NativeStyle READ NativeStyle WRITE SetNativeStyle)
    Q_PROPERTY(QString SkinName READ SkinName WRITE SetSkinName)
    Q_PROPERTY(int Kind READ Kind WRITE SetKind)

public:
    explicit TcxLookAndFeelController(QObject* owner = nullptr) : QObject(owner) {}

    bool NativeStyle() const { return m_nativeStyle; }
    void SetNativeStyle(bool value);
    QString SkinName() const { return m_skinName; }
    void SetSkinName(const QString& value) { m_skinName = value; }
    int Kind() const { return m_kind; }
    void SetKind(int value) { m_kind = value; }

private:
    bool m_nativeStyle = false;
    QString m_skinName;
    int m_kind = lfUltraFlat;
};

// Base of the layout control's look-and-feel objects.
class TdxCustomLayoutLookAndFeel : public QObject
{
    Q_OBJECT

public:
    explicit TdxCustomLayoutLookAndFeel(QObject* owner = nullptr) : QObject(owner) {}
    // Whether a layout control with this look and feel paints with the skin's colours.
    virtual bool UsesSkin() const { return false; }
};

// The layout look and feel that paints with the application's skin.
class TdxLayoutSkinLookAndFeel : public TdxCustomLayoutLookAndFeel
{
    Q_OBJECT

public:
    explicit TdxLayoutSkinLookAndFeel(QObject* owner = nullptr) : TdxCustomLayoutLookAndFeel(owner) {}
    bool UsesSkin() const override { return true; }
};

// A list of layout look-and-feel objects; it owns them.
class TdxLayoutLookAndFeelList : public QObject
{
    Q_OBJECT

public:
    explicit TdxLayoutLookAndFeelList(QObject* owner = nullptr) : QObject(owner) {}

    template <class T>
    T* CreateItem()
    {
        auto* item = new T(this);
        m_items.append(item);
        return item;
    }
    int Count() const { return static_cast<int>(m_items.size()); }
    TdxCustomLayoutLookAndFeel* Items(int index) const { return m_items.value(index); }

private:
    QList<TdxCustomLayoutLookAndFeel*> m_items; // owned through the QObject tree
};
