// Layout control: placement of items, measuring the content, caption clicks and fonts.
#include "toolkit/LayoutControl.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A look-and-feel entry as the layout control reads it: by property name.
class FontEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TFont* ItemCaptionFont READ ItemCaptionFont)
public:
    FontEntry() : m_font(new TFont(this)) {}
    TFont* ItemCaptionFont() const { return m_font; }
private:
    // The pointer stays the same for the entry's whole life, so the tests change the font in place
    // through the getter instead of swapping it.
    TFont* m_font;
};

// The fixed size makes minimum and maximum equal, so a layout can move the box but neither stretch
// nor squeeze it. The box has no parent here; each caller passes it on to an item's SetControl.
QWidget* fixedBox(int w, int h)
{
    auto* box = new QWidget;
    box->setFixedSize(w, h);
    return box;
}

} // namespace

// Each test builds its own control on the stack, so no layout state passes from one to the next.
// Qt Test pairs a slot with its _data slot by name and runs it once per row.
class tst_LayoutControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centredPicture_data();
    void centredPicture();
    void alignedItemsInGroups_data();
    void alignedItemsInGroups();
    void occupiedHeightCountsItemsNotControlSize();
    void framedGroupPadsItsItems();
    void captionClick();
    void captionFontFollowsLookAndFeel();
    void hiddenCaption();
};

void tst_LayoutControl::centredPicture_data()
{
    QTest::addColumn<QSize>("controlSize");
    // Spare room around the 640×480 picture: 318 across and 120 down, so 159 and 60 on each side.
    QTest::newRow("large") << QSize(958, 600);
    // Inside the margins of 10 this leaves 680×500, still enough for the picture at full size.
    QTest::newRow("exact-ish") << QSize(700, 520);
}

void tst_LayoutControl::centredPicture()
{
    QFETCH(QSize, controlSize);
    TdxLayoutControl control(nullptr, QStringLiteral("dxLayoutControlHintergrundGroup_Root"));
    control.Root()->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    control.Root()->SetAlignVert(TdxLayoutAlignVert::avClient);
    auto* item = new TdxLayoutItem(control.Root(), QStringLiteral("dxLayoutItemHintergrund"));
    // Only the picture is to count: a caption showing beside it would push it off the centre.
    item->CaptionOptions()->SetVisible(false);
    item->SetAlignHorz(TdxLayoutAlignHorz::ahCenter);
    item->SetAlignVert(TdxLayoutAlignVert::avCenter);
    QWidget* picture = fixedBox(640, 480);
    item->SetControl(picture);
    control.resize(controlSize);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));

    QCOMPARE(control.findChild<TdxLayoutGroup*>(QStringLiteral("dxLayoutControlHintergrundGroup_Root")), control.Root());
    QCOMPARE(control.findChild<TdxLayoutItem*>(QStringLiteral("dxLayoutItemHintergrund")), item);
    // The picture may sit inside nested widgets, so its position is mapped to the control; its own
    // geometry is relative to its direct parent.
    const QRect r(picture->mapTo(&control, QPoint(0, 0)), picture->size());
    QCOMPARE(r.size(), QSize(640, 480));
    // QRect::center() works in whole pixels and rounds, so an odd remainder may put the two
    // centres one pixel apart.
    QVERIFY(qAbs(r.center().x() - control.rect().center().x()) <= 1);
    QVERIFY(qAbs(r.center().y() - control.rect().center().y()) <= 1);
}

void tst_LayoutControl::alignedItemsInGroups_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("align"); // 0 leading, 1 centre, 2 trailing, 3 client
    QTest::addColumn<int>("expectedStart"); // -1: don't care, check size instead
    QTest::addColumn<int>("expectedExtent");
    // Control 400×300, content margin 10 each side: 380×280 inside; box 50×40.
    QTest::newRow("vertical group, left") << false << 0 << 10 << 50;
    // Half of the spare width after the margin: 10 + (380 - 50) / 2 = 175. The row for the right
    // edge takes all of it: 10 + 380 - 50 = 340.
    QTest::newRow("vertical group, centre") << false << 1 << 175 << 50;
    QTest::newRow("vertical group, right") << false << 2 << 340 << 50;
    QTest::newRow("horizontal group, top") << true << 0 << 10 << 40;
    // The same sums with the heights: 10 + (280 - 40) / 2 = 130 for the centre, 10 + 280 - 40 =
    // 250 for the bottom.
    QTest::newRow("horizontal group, centre") << true << 1 << 130 << 40;
    QTest::newRow("horizontal group, bottom") << true << 2 << 250 << 40;
}

void tst_LayoutControl::alignedItemsInGroups()
{
    QFETCH(bool, horizontal);
    QFETCH(int, align);
    QFETCH(int, expectedStart);
    QFETCH(int, expectedExtent);
    TdxLayoutControl control;
    control.Root()->SetLayoutDirection(horizontal ? TdxLayoutDirection::ldHorizontal : TdxLayoutDirection::ldVertical);
    auto* item = new TdxLayoutItem(control.Root(), QStringLiteral("item"));
    item->CaptionOptions()->SetVisible(false);
    // Unlike fixedBox, this box has only a minimum size and may grow, so the extent check shows
    // that an aligned item is kept at 50×40 and not stretched over the group.
    QWidget* box = new QWidget;
    box->setMinimumSize(50, 40);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    item->SetControl(box);
    // The alignment across the group's direction.
    if (horizontal)
        item->SetAlignVert(static_cast<TdxLayoutAlignVert>(align));
    else
        item->SetAlignHorz(static_cast<TdxLayoutAlignHorz>(align));
    control.resize(400, 300);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    const QRect r(box->mapTo(&control, QPoint(0, 0)), box->size());
    // Only the axis across the group's direction is compared, as the alignment was set for that
    // one alone.
    if (horizontal) {
        QCOMPARE(r.top(), expectedStart);
        QCOMPARE(r.height(), expectedExtent);
    } else {
        QCOMPARE(r.left(), expectedStart);
        QCOMPARE(r.width(), expectedExtent);
    }
}

void tst_LayoutControl::occupiedHeightCountsItemsNotControlSize()
{
    TdxLayoutControl control;
    for (int i = 0; i < 3; ++i) {
        auto* item = new TdxLayoutItem(control.Root(), QStringLiteral("item%1").arg(i));
        item->CaptionOptions()->SetVisible(false);
        item->SetControl(fixedBox(100, 100));
    }
    auto* bottom = new TdxLayoutItem(control.Root(), QStringLiteral("bottom"));
    bottom->SetAlignVert(TdxLayoutAlignVert::avBottom);
    bottom->CaptionOptions()->SetVisible(false);
    bottom->SetControl(fixedBox(85, 25));
    // This offset comes on top of the normal gap between two items and does not replace it.
    bottom->Offsets()->SetTop(20);
    // Too small for the content: the control does not grow, but knows what it needs.
    control.resize(300, 200);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QCOMPARE(control.height(), 200);
    // Margin, three boxes, the three gaps of 6 between four items, the extra offset, the last box
    // and the margin: 10 + 300 + 18 + 20 + 25 + 10 = 383.
    const int expected = 10 + 3 * 100 + 3 * 6 + 20 + 25 + 10;
    QCOMPARE(control.OccupiedClientHeight(), expected);
    // Now there are 517 pixels to spare. They must not be counted, even with an item aligned to
    // the bottom edge.
    control.resize(300, 900);
    QCOMPARE(control.OccupiedClientHeight(), expected);
}

void tst_LayoutControl::framedGroupPadsItsItems()
{
    TdxLayoutControl control;
    auto* group = new TdxLayoutGroup(control.Root(), QStringLiteral("dxLayoutGroupMain"));
    group->SetCaption(QStringLiteral("Anzeigeeinstellungen der Landeskalvungen"));
    auto* item = new TdxLayoutItem(group, QStringLiteral("inner"));
    item->CaptionOptions()->SetVisible(false);
    QWidget* box = fixedBox(40, 40);
    item->SetControl(box);
    control.resize(400, 300);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // Taken while the frame still shows, as the comparison after hiding it needs the old height.
    const int framed = control.OccupiedClientHeight();
    const QPoint framedPos = box->mapTo(&control, QPoint(0, 0));
    // The caption band and the padding sit above the item.
    QVERIFY(framedPos.y() > 10 + QFontMetrics(control.font()).height());
    // For a group this takes away the frame, caption and padding but keeps its items: the box
    // moves up to the control's margin at (10, 10). The new layout may come through the event
    // loop, so the position is polled before the heights are read.
    group->SetHidden(true);
    QTRY_COMPARE(box->mapTo(&control, QPoint(0, 0)), QPoint(10, 10));
    QVERIFY(control.OccupiedClientHeight() < framed);
    QCOMPARE(control.OccupiedClientHeight(), 10 + 40 + 10);
}

void tst_LayoutControl::captionClick()
{
    TdxLayoutControl control;
    auto* web = new TdxLayoutLabeledItem(control.Root(), QStringLiteral("web"));
    web->SetCaption(QStringLiteral("www.beispiel.example"));
    auto* other = new TdxLayoutLabeledItem(control.Root(), QStringLiteral("other"));
    other->SetCaption(QStringLiteral("Deutschland"));
    QSignalSpy webSpy(web, &TdxLayoutLabeledItem::OnCaptionClick);
    QSignalSpy otherSpy(other, &TdxLayoutLabeledItem::OnCaptionClick);
    control.resize(300, 200);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QTest::mouseClick(web->captionLabel(), Qt::LeftButton);
    QCOMPARE(webSpy.count(), 1);
    // The signal's first argument is the item clicked, passed as a QObject*, so a slot serving
    // several items can tell them apart.
    QCOMPARE(webSpy.at(0).at(0).value<QObject*>(), web);
    QCOMPARE(otherSpy.count(), 0);
    QTest::mouseClick(web->captionLabel(), Qt::RightButton);
    // The count is still 1 from the left click: the right button adds no signal.
    QCOMPARE(webSpy.count(), 1);
}

void tst_LayoutControl::captionFontFollowsLookAndFeel()
{
    TdxLayoutControl control;
    auto* item = new TdxLayoutLabeledItem(control.Root(), QStringLiteral("lizenz"));
    item->SetCaption(QStringLiteral("Lizenz"));
    auto* plain = new TdxLayoutLabeledItem(control.Root(), QStringLiteral("plain"));
    plain->SetCaption(QStringLiteral("Text"));
    FontEntry bold;
    bold.ItemCaptionFont()->SetName(QStringLiteral("Tahoma"));
    // A negative height is a size in pixels, so -12 gives a 12 pixel font.
    bold.ItemCaptionFont()->SetHeight(-12);
    bold.ItemCaptionFont()->SetBold(true);
    item->SetLayoutLookAndFeel(&bold);
    QVERIFY(item->captionLabel()->font().bold());
    QVERIFY(!plain->captionLabel()->font().bold());
    // A later change of the entry's font reaches the caption.
    bold.ItemCaptionFont()->SetHeight(-20);
    // Compared without waiting: the label must have the new font as soon as SetHeight returns, and
    // no window has to be shown for it.
    QCOMPARE(item->captionLabel()->font().pixelSize(), 20);
    // The control's own entry serves items without one.
    FontEntry large;
    large.ItemCaptionFont()->SetHeight(-17);
    control.SetLookAndFeel(&large);
    QCOMPARE(plain->captionLabel()->font().pixelSize(), 17);
    // An item's own entry goes before the control's, so this one stays at 20 while the plain item
    // takes 17.
    QCOMPARE(item->captionLabel()->font().pixelSize(), 20);
}

void tst_LayoutControl::hiddenCaption()
{
    TdxLayoutControl control;
    auto* item = new TdxLayoutItem(control.Root(), QStringLiteral("item"));
    item->SetCaption(QStringLiteral("Beschriftung"));
    QWidget* box = fixedBox(50, 20);
    item->SetControl(box);
    control.resize(300, 100);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // The caption stands to the left of the box: beyond the margin of 10 it must take more than 20
    // pixels, a loose bound that does not depend on the exact font.
    QTRY_VERIFY(box->mapTo(&control, QPoint(0, 0)).x() > 10 + 20);
    item->CaptionOptions()->SetVisible(false);
    // A hidden caption keeps no room, although its text is still set.
    QTRY_COMPARE(box->mapTo(&control, QPoint(0, 0)).x(), 10);
    item->CaptionOptions()->SetVisible(true);
    // Above the box the caption takes height instead of width, so x stays at the margin and y
    // grows.
    item->CaptionOptions()->SetLayout(TdxCaptionLayout::clTop);
    QTRY_COMPARE(box->mapTo(&control, QPoint(0, 0)).x(), 10);
    QVERIFY(box->mapTo(&control, QPoint(0, 0)).y() > 10 + 5);
}

// The moc output is included below because the Q_OBJECT classes are defined in this source file
// and not in a header.
QTEST_MAIN(tst_LayoutControl)
#include "tst_LayoutControl.moc"
