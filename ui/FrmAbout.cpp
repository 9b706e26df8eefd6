// FrmAbout
#include "ui/FrmAbout.h"

#include "common/Global.h"
#include "toolkit/Editors.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/LayoutControl.h"

#include <QCoreApplication>
#include <QDate>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The product name the about box shows.
const QString ProductName = QStringLiteral("Kalvung-aktuell");
// The fixed build designation.
const QString BuildName = QStringLiteral("Release");

// The maker's data are build settings.
QString MakerText(const char* utf8)
{
    // Decodes the bytes as UTF-8, so umlauts in a street or city name survive whatever the
    // system's code page. A null pointer gives an empty string.
    return QString::fromUtf8(utf8);
}

// Adds one text line across the full width of its group. The item is returned because the caller
// keeps it in a member, to change its caption, look or click handling later.
TdxLayoutLabeledItem* addLine(TdxLayoutGroup* group, const QString& name, const QString& caption)
{
    auto* item = new TdxLayoutLabeledItem(group, name);
    item->SetCaption(caption);
    item->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    return item;
}

// Makes a borderless group whose lines stand only 2 apart, so a block such as the address reads as
// one paragraph. The layout direction is left at the group's default.
TdxLayoutGroup* addColumn(TdxLayoutGroup* parent, const QString& name)
{
    auto* group = new TdxLayoutGroup(parent, name);
    group->SetShowBorder(false);
    group->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    group->SetItemSpacing(2);
    return group;
}

// A web address as the user reads it: without the scheme.
QString DisplayAddress(const QString& url)
{
    const QUrl parsed(url);
    // Text without a scheme parses as a mere path with an empty host and is returned unchanged.
    // Otherwise host and path are joined: a path of just "/" is dropped, while "/info" stays.
    // Port, query and fragment do not appear. This affects the caption alone, since the click
    // handler opens the full address.
    return parsed.host().isEmpty() ? url : parsed.host() + (parsed.path() == u"/" ? QString() : parsed.path());
}

} // namespace

// Creates the controls from top to bottom: header, strip of bars, licence block, contact columns.
// The product name, version and build lines get provisional texts here that FormCreate replaces.
TFormAbout::TFormAbout(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler)
    : TfrmCustomDialog(pOwner, pSkinHandler)
{
    setObjectName(QStringLiteral("FormAbout"));
    SetCaption(QStringLiteral("Über ..."));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(494, 392);

    // Header: two pictures and the product name.
    PanelKopf = new TPanel(this);
    PanelKopf->setObjectName(QStringLiteral("PanelKopf"));
    PanelKopf->SetColor(clWindow);
    PanelKopf->SetParentBackground(false);
    PanelKopf->SetBevelOuter(bvNone);
    PanelKopf->setFixedHeight(76);
    // Constructing the layout with the panel installs it there. Zero margins and spacing let the
    // pictures reach the panel's edges.
    auto* kopf = new QHBoxLayout(PanelKopf);
    kopf->setContentsMargins(0, 0, 0, 0);
    kopf->setSpacing(0);
    ImageLinks = new TcxImage(PanelKopf);
    ImageLinks->setObjectName(QStringLiteral("ImageLinks"));
    ImageLinks->SetPicture(TdxSmartImage::fromFile(QStringLiteral(":/dialogs/kopf_links.png")));
    ImageRechts = new TcxImage(PanelKopf);
    ImageRechts->setObjectName(QStringLiteral("ImageRechts"));
    ImageRechts->SetPicture(TdxSmartImage::fromFile(QStringLiteral(":/dialogs/kopf_rechts.png")));
    // Both header pictures are mere decoration: no border, no focus, scaled without distortion.
    // The size policy fixes their width, set below, and lets their height follow the panel's 76
    // pixels.
    for (TcxImage* image : {ImageLinks, ImageRechts}) {
        image->SetFitMode(TcxImageFitMode::ifmProportionalStretch);
        image->SetBorderStyle(TcxEditBorderStyle::ebsNone);
        image->SetShowFocusRect(false);
        image->SetTransparent(true);
        image->setFocusPolicy(Qt::NoFocus);
        image->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    ImageLinks->setFixedWidth(434);
    ImageRechts->setFixedWidth(100);
    kopf->addWidget(ImageLinks, 0, Qt::AlignLeft);
    // The stretch takes up the spare width, which keeps one picture at the left edge and the other
    // at the right.
    kopf->addStretch(1);
    kopf->addWidget(ImageRechts, 0, Qt::AlignRight);

    // The label is a child of the panel but not part of its layout, so it can lie over the left
    // picture. Its position therefore comes from move() below.
    cxLabelProgramm = new TcxLabel(PanelKopf);
    cxLabelProgramm->setObjectName(QStringLiteral("cxLabelProgramm"));
    cxLabelProgramm->SetCaption(QStringLiteral("[SOFTWARE HEADER]"));
    cxLabelProgramm->SetTransparent(true);
    {
        QFont f(QStringLiteral("Arial"));
        // A pixel size fits the header, whose height and label position are fixed in pixels too; a
        // point size would grow with the logical DPI and could outgrow them.
        f.setPixelSize(21);
        cxLabelProgramm->Font()->setFont(f);
        cxLabelProgramm->Font()->SetColor(RGBToColor(0x60, 0x60, 0x60));
        // The style's text colour wins over the font colour.
        QPalette pal = cxLabelProgramm->palette();
        pal.setColor(QPalette::WindowText, QColor(0x88, 0x88, 0x88));
        cxLabelProgramm->setPalette(pal);
    }
    cxLabelProgramm->move(51, 6);
    // Keeps the name in front of the pictures, which are siblings in the same panel.
    cxLabelProgramm->raise();

    // The strip of four bars, cut to its height of 3 and at the form's right edge.
    PanelShapes = new TPanel(this);
    PanelShapes->setObjectName(QStringLiteral("PanelShapes"));
    PanelShapes->SetBevelOuter(bvNone);
    PanelShapes->setFixedHeight(3);
    const TColor bars[] = {RGBToColor(0x88, 0x17, 0x4D), RGBToColor(0xC8, 0x22, 0x71), RGBToColor(0xDC, 0x38, 0x86),
                           RGBToColor(0xE9, 0x41, 0x91)};
    // Holds the addresses of the four members, so the loop can store each new shape in its own
    // one: i = 0 fills Shape1, which also gets the object name "Shape1".
    TShape** shapes[] = {&Shape1, &Shape2, &Shape3, &Shape4};
    for (int i = 0; i < 4; ++i) {
        auto* shape = new TShape(PanelShapes);
        shape->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        shape->SetBrush(bars[i]);
        // The bars start at 0, 129, 258 and 387, so the last one ends at 516. In a strip as wide
        // as the client size of 494, its last 22 pixels are cut off.
        shape->setGeometry(129 * i, 0, 129, 9);
        *shapes[i] = shape;
    }

    // Inserting at 0 and then at 1 puts the header first and the strip right below it, both ahead
    // of what the client layout already holds.
    clientLayout()->insertWidget(0, PanelKopf);
    clientLayout()->insertWidget(1, PanelShapes);

    // The look for clickable lines: the form's own font with the palette's link colour. Font and
    // colour are read once, here, so this must come before the web and e-mail lines are given the
    // look.
    dxLAFItemLinkBlue = dxLayoutLookAndFeelList->CreateItem<TdxLayoutCxLookAndFeel>();
    dxLAFItemLinkBlue->setObjectName(QStringLiteral("dxLAFItemLinkBlue"));
    dxLAFItemLinkBlue->ItemCaptionFont()->setFont(font());
    dxLAFItemLinkBlue->GroupCaptionFont()->setFont(font());
    dxLAFItemLinkBlue->SetItemCaptionTextColor(fromQColor(palette().color(QPalette::Link)));

    // Logo and licence block.
    dxLayoutGroup_ImageLizenz = new TdxLayoutGroup(dxLayoutControlGroup_Root, QStringLiteral("dxLayoutGroup_ImageLizenz"));
    // Index 0 here and 1 for the contact group put the licence block first and the contact data
    // second among the root group's entries.
    dxLayoutGroup_ImageLizenz->SetIndex(0);
    dxLayoutGroup_ImageLizenz->SetShowBorder(false);
    dxLayoutGroup_ImageLizenz->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutGroup_ImageLizenz->SetLayoutDirection(TdxLayoutDirection::ldHorizontal);
    dxLayoutItem_ImageIcon = new TdxLayoutItem(dxLayoutGroup_ImageLizenz, QStringLiteral("dxLayoutItem_ImageIcon"));
    dxLayoutItem_ImageIcon->CaptionOptions()->SetVisible(false);
    ImageLogo = new TcxImage;
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->SetPicture(TdxSmartImage::fromFile(QStringLiteral(":/dialogs/aboutlogo.png")));
    ImageLogo->SetFitMode(TcxImageFitMode::ifmProportionalStretch);
    ImageLogo->SetBorderStyle(TcxEditBorderStyle::ebsNone);
    ImageLogo->SetShowFocusRect(false);
    ImageLogo->SetTransparent(true);
    ImageLogo->setFocusPolicy(Qt::NoFocus);
    ImageLogo->setFixedSize(64, 64);
    dxLayoutItem_ImageIcon->SetControl(ImageLogo);

    dxLayoutGroup_Lizenz = addColumn(dxLayoutGroup_ImageLizenz, QStringLiteral("dxLayoutGroup_Lizenz"));
    dxLayoutGroup_Lizenz->Offsets()->SetLeft(10);
    dxLayoutLabeledItem_Lizenz = addLine(dxLayoutGroup_Lizenz, QStringLiteral("dxLayoutLabeledItem_Lizenz"), QStringLiteral("Lizenz"));
    // The bold look is inherited from the base dialog, so it is not created here as the link look
    // is.
    dxLayoutLabeledItem_Lizenz->SetLayoutLookAndFeel(dxLAFItemCaptionsBold);
    dxLayoutLabeledItem_Copyright = addLine(dxLayoutGroup_Lizenz, QStringLiteral("dxLayoutLabeledItem_Copyright"),
                                            MakerText(VEXLO_MAKER_COPYRIGHT));
    // The caption ends after the colon because the date is not known yet; FormCreate sets the
    // whole line again. The build line below works the same way.
    dxLayoutLabeledItem_Version = addLine(dxLayoutGroup_Lizenz, QStringLiteral("dxLayoutLabeledItem_Version"),
                                          QStringLiteral("Software-Version (Datum): "));
    dxLayoutLabeledItem_Build = addLine(dxLayoutGroup_Lizenz, QStringLiteral("dxLayoutLabeledItem_Build"), QStringLiteral("Build: "));

    // The maker's address and contact columns.
    dxLayoutGroup_Kontakt = new TdxLayoutGroup(dxLayoutControlGroup_Root, QStringLiteral("dxLayoutGroup_Kontakt"));
    dxLayoutGroup_Kontakt->SetIndex(1);
    dxLayoutGroup_Kontakt->SetShowBorder(false);
    dxLayoutGroup_Kontakt->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutGroup_Kontakt->SetLayoutDirection(TdxLayoutDirection::ldHorizontal);
    dxLayoutGroup_Kontakt->Offsets()->SetTop(10);

    dxLayoutGroup_VexloSoftware = addColumn(dxLayoutGroup_Kontakt, QStringLiteral("dxLayoutGroup_VexloSoftware"));
    dxLayoutLabeledItem_Firma = addLine(dxLayoutGroup_VexloSoftware, QStringLiteral("dxLayoutLabeledItem_Firma"),
                                        QStringLiteral("Vexlo Software GmbH"));
    dxLayoutLabeledItem_Strasse = addLine(dxLayoutGroup_VexloSoftware, QStringLiteral("dxLayoutLabeledItem_Strasse"),
                                          MakerText(VEXLO_MAKER_STREET));
    dxLayoutLabeledItem_PLZ = addLine(dxLayoutGroup_VexloSoftware, QStringLiteral("dxLayoutLabeledItem_PLZ"),
                                      MakerText(VEXLO_MAKER_CITY));
    dxLayoutLabeledItem_Land = addLine(dxLayoutGroup_VexloSoftware, QStringLiteral("dxLayoutLabeledItem_Land"),
                                       QStringLiteral("Deutschland"));

    dxLayoutGroup_Kontaktdaten = addColumn(dxLayoutGroup_Kontakt, QStringLiteral("dxLayoutGroup_Kontaktdaten"));
    dxLayoutLabeledItem_Tel = addLine(dxLayoutGroup_Kontaktdaten, QStringLiteral("dxLayoutLabeledItem_Tel"),
                                      QStringLiteral("Telefon: ") + MakerText(VEXLO_MAKER_PHONE));
    dxLayoutLabeledItem_Fax = addLine(dxLayoutGroup_Kontaktdaten, QStringLiteral("dxLayoutLabeledItem_Fax"),
                                      QStringLiteral("Telefax: ") + MakerText(VEXLO_MAKER_FAX));
    // Shows the shortened address; its handler asks MakerWebAddress() again for the complete one.
    dxLayoutLabeledItem_Webseite = addLine(dxLayoutGroup_Kontaktdaten, QStringLiteral("dxLayoutLabeledItem_Webseite"),
                                           DisplayAddress(MakerWebAddress()));
    dxLayoutLabeledItem_Webseite->SetLayoutLookAndFeel(dxLAFItemLinkBlue);
    dxLayoutLabeledItem_EMail = addLine(dxLayoutGroup_Kontaktdaten, QStringLiteral("dxLayoutLabeledItem_EMail"),
                                        MakerMailAddress());
    dxLayoutLabeledItem_EMail->SetLayoutLookAndFeel(dxLAFItemLinkBlue);

    // Only the web and e-mail lines react to clicks. Passing this as the context object ends the
    // connection together with the form, so the captured pointer cannot outlive it.
    connect(dxLayoutLabeledItem_Webseite, &TdxLayoutLabeledItem::OnCaptionClick, this, [this](QObject* sender) {
        runGuarded([this, sender] { dxLayoutLabeledItem_WebseiteCaptionClick(sender); });
    });
    connect(dxLayoutLabeledItem_EMail, &TdxLayoutLabeledItem::OnCaptionClick, this, [this](QObject* sender) {
        runGuarded([this, sender] { dxLayoutLabeledItem_EMailCaptionClick(sender); });
    });
}

TFormAbout* TFormAbout::create(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler)
{
    return makeForm<TFormAbout>(pOwner, pSkinHandler);
}

QString TFormAbout::FormatVersionDate(double aDateTime)
{
    // Fixed pattern, whatever the regional format.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(aDateTime)));
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Fills in what the constructor left open. The base step runs first, so the captions set here are
// the ones that remain.
void TFormAbout::FormCreate(QObject* Sender)
{
    TfrmCustomDialog::FormCreate(Sender);
    SetCaption(QStringLiteral("Über %1").arg(ProductName));
    cxLabelProgramm->SetCaption(ProductName);
    // The version shown is the date of the running executable, so it follows the program file and
    // needs no constant to be kept up to date.
    const double fileDate = GetFileDate(QCoreApplication::applicationFilePath());
    dxLayoutLabeledItem_Version->SetCaption(QStringLiteral("Software-Version (Datum): %1").arg(FormatVersionDate(fileDate)));
    dxLayoutLabeledItem_Build->SetCaption(QStringLiteral("Build: %1").arg(BuildName));
}

void TFormAbout::dxLayoutLabeledItem_WebseiteCaptionClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // window() hands over the top-level window the form belongs to, and the address includes the
    // scheme that the caption leaves out.
    ShellOpen(window(), MakerWebAddress());
}

void TFormAbout::dxLayoutLabeledItem_EMailCaptionClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The recipient is not passed along; the line's caption takes no part in what is opened.
    ShellMailToMaker(window());
}
