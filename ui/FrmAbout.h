// Unit FrmAbout: the about box. A header with two pictures and the product name over a strip of
// four coloured bars, the logo, the licence block with the program file's date as its version, and
// the maker's address and contact data with clickable web and e-mail addresses.
#pragma once

#include "ui/CustomDialog.h"

class TcxImage;
class TcxLabel;
class TdxLayoutLabeledItem;
class TPanel;
class TShape;

class TFormAbout : public Vexlo::UI::TfrmCustomDialog
{
    Q_OBJECT

public:
    TFormAbout(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler);
    static TFormAbout* create(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler);

    // The version line's date: a date-time value (days since 30.12.1899) as dd.mm.yyyy.
    static QString FormatVersionDate(double aDateTime);

    void dxLayoutLabeledItem_WebseiteCaptionClick(QObject* Sender);
    void dxLayoutLabeledItem_EMailCaptionClick(QObject* Sender);

    // Controls of the form description.
    TPanel* PanelKopf;
    TcxImage* ImageLinks;
    TcxImage* ImageRechts;
    TcxLabel* cxLabelProgramm;
    TPanel* PanelShapes;
    TShape* Shape1;
    TShape* Shape2;
    TShape* Shape3;
    TShape* Shape4;
    TdxLayoutCxLookAndFeel* dxLAFItemLinkBlue;
    TdxLayoutGroup* dxLayoutGroup_ImageLizenz;
    TdxLayoutItem* dxLayoutItem_ImageIcon;
    TcxImage* ImageLogo;
    TdxLayoutGroup* dxLayoutGroup_Lizenz;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Lizenz;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Copyright;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Version;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Build;
    TdxLayoutGroup* dxLayoutGroup_Kontakt;
    TdxLayoutGroup* dxLayoutGroup_VexloSoftware;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Firma;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Strasse;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_PLZ;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Land;
    TdxLayoutGroup* dxLayoutGroup_Kontaktdaten;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Tel;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Fax;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_Webseite;
    TdxLayoutLabeledItem* dxLayoutLabeledItem_EMail;

protected:
    void FormCreate(QObject* Sender) override;
};
