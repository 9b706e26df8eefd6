// MiscControls: small controls of the component pack that only the skin adjustment touches:
// status bar, tab sheet and page control, tree view, progress bar, group box and check group.
// Each is a thin Qt subclass with the published properties the adjustment reads and writes.
#pragma once

#include "toolkit/Graphics.h"
#include "toolkit/LookAndFeel.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

class QCheckBox;

// The style of an edit-like control: its look and feel and its text colour.
class TcxEditStyle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TcxLookAndFeel* LookAndFeel READ LookAndFeel)
    Q_PROPERTY(TColor TextColor READ TextColor WRITE SetTextColor)

public:
    explicit TcxEditStyle(QObject* owner = nullptr);
    TcxLookAndFeel* LookAndFeel() const { return m_lookAndFeel; }
    TColor TextColor() const { return m_textColor; }
    void SetTextColor(TColor color);

Q_SIGNALS:
    void changed();

private:
    TcxLookAndFeel* m_lookAndFeel; // child object
    TColor m_textColor = clDefault;
};

// Group boxes: their style decides native or skinned look and the caption's colour.
class TcxCustomGroupBox : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TcxEditStyle* Style READ Style)

public:
    explicit TcxCustomGroupBox(QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    TcxEditStyle* Style() const { return m_style; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyStyle();
    void applyTextColor();
    TcxEditStyle* m_style; // child object
    bool m_applying = false;
};

class TcxGroupBox : public TcxCustomGroupBox
{
    Q_OBJECT

public:
    explicit TcxGroupBox(QWidget* parent = nullptr) : TcxCustomGroupBox(parent) {}
};

// A group box holding a column of check boxes.
class TcxCheckGroup : public TcxCustomGroupBox
{
    Q_OBJECT

public:
    explicit TcxCheckGroup(QWidget* parent = nullptr);
    QCheckBox* AddItem(const QString& caption);
};

enum TdxStatusBarPaintStyle { stpsStandard, stpsFlat, stpsXP, stpsOffice11, stpsUseLookAndFeel };

// With stpsUseLookAndFeel the bar paints with the skin's window colour; otherwise natively.
class TdxStatusBar : public QStatusBar
{
    Q_OBJECT
    Q_PROPERTY(int PaintStyle READ PaintStyle WRITE SetPaintStyle)

public:
    explicit TdxStatusBar(QWidget* parent = nullptr);
    int PaintStyle() const { return m_paintStyle; }
    void SetPaintStyle(int style);

private:
    int m_paintStyle = stpsStandard;
};

// A page of a page control. With ParentColor it shows its parent's colour, else its own Color.
class TcxTabSheet : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)

public:
    explicit TcxTabSheet(QWidget* parent = nullptr);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

private:
    void applyColor();
    QString m_caption;
    bool m_parentColor = false;
    TColor m_color = clBtnFace;
};

// Tab style 0 is the skin's standard tabs; any other style shows flat document tabs.
class TcxPageControl : public QTabWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Style READ Style WRITE SetStyle)

public:
    explicit TcxPageControl(QWidget* parent = nullptr);
    void AddSheet(TcxTabSheet* sheet);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int Style() const { return m_style; }
    void SetStyle(int style);

private:
    void applyColor();
    bool m_parentColor = false;
    TColor m_color = clBtnFace;
    int m_style = 1;
};

// The drawing surface handed to a tree view's item-drawing event.
class TcxCanvas : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TFont* Font READ Font)

public:
    explicit TcxCanvas(QObject* owner = nullptr);
    TFont* Font() const { return m_font; }

private:
    TFont* m_font; // child object
};

class TcxTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    // Raised for each item before it is drawn; the canvas font's colour becomes the item's text
    // colour; DefaultDraw false skips the item's default drawing.
    using TTVCustomDrawItemEvent = std::function<void(TcxTreeView* Sender, TcxCanvas* ACanvas,
                                                      QTreeWidgetItem* ANode, bool& DefaultDraw)>;

    explicit TcxTreeView(QWidget* parent = nullptr);
    const TTVCustomDrawItemEvent& OnCustomDrawItem() const { return m_onCustomDrawItem; }
    void SetOnCustomDrawItem(TTVCustomDrawItemEvent handler);

private:
    TTVCustomDrawItemEvent m_onCustomDrawItem;
};

enum TcxProgressBarBarStyle { cxbsSolid, cxbsLEDs, cxbsGradient, cxbsGradientLEDs };

class TcxProgressBarProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int BarStyle READ BarStyle WRITE SetBarStyle)

public:
    explicit TcxProgressBarProperties(QObject* owner = nullptr) : QObject(owner) {}
    int BarStyle() const { return m_barStyle; }
    void SetBarStyle(int style);

Q_SIGNALS:
    void changed();

private:
    int m_barStyle = cxbsGradient;
};

// Solid bars fill in one piece; LED bars in separate blocks; gradient bars shade the chunk.
class TcxProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(TcxProgressBarProperties* Properties READ Properties)

public:
    explicit TcxProgressBar(QWidget* parent = nullptr);
    TcxProgressBarProperties* Properties() const { return m_properties; }

private:
    void applyBarStyle();
    TcxProgressBarProperties* m_properties; // child object
};
