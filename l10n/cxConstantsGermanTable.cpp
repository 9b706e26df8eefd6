// cxConstantsGerman: the table. Entries apply in this order; a text that stands twice ends with its
// later entry. Texts without an identifier are keyed by family and English default (see
// toolkit/TextLookup.h). Empty texts and texts equal to their default are applied like any other.
#include "l10n/cxConstantsGermanTable.h"

#include <iterator>

namespace cxConstantsGerman {

namespace {

using F = TextFamily;

// Each row holds the text family, the identity, the English default and the German text; a
// trailing true marks the rows under "Our additions". InitializeCxConstantsGerman walks the rows
// from top to bottom and hands on the identity, the default and the German text, but neither the
// family nor the flag. So moving a row can change the result: dxSBAR_CP_CAPTION is first set to
// "Name:" and ends as "Standard Style". Translations keep the placeholders of their default in
// number and order, as in "Match %d of %d" and "Treffer %d von %d". An & may move to another
// letter.
constexpr Entry kTable[] = {

    // --- registry message of the pack's library (kept English)
    {F::Registry, u"scxCantCreateRegistryKey", u"Cannot create the registry key: %s", u"Cannot create the registry key: %s"},

    // --- filter builder and its dialog
    {F::FilterBuilder, u"cxSFilterBoolOperatorAnd", u"And", u"UND"},
    {F::FilterBuilder, u"cxSFilterControlDialogCaption", u"Filter builder", u"Filter anpassen"},

    // --- filter operators and column filter drop-down
    {F::FilterOperators, u"cxSFilterOperatorEqual", u"Equals", u"ist gleich"},
    {F::FilterOperators, u"cxSFilterBoxAllCaption", u"(All)", u"(Alle)"},

    // --- edit controls
    {F::EditControls, u"cxSEditInvalidRepositoryItem", u"The repository item is not acceptable", u"The repository item is not acceptable"},
    {F::EditControls, u"cxSEditNumericValueConvertError", u"Could not convert to numeric value", u"Der Eingabewert kann nicht in einen numerischen Wert konvertiert werden."},
    {F::EditControls, u"cxSEditPopupCircularReferencingError", u"Circular referencing is not allowed", u"Circular referencing is not allowed"},
    {F::EditControls, u"cxSEditPostError", u"An error occurred during posting edit value", u"Ein Fehler trat beim Speichern des Eingabewertes auf."},
    {F::EditControls, u"cxSEditTimeConvertError", u"Could not convert to time", u"Der Eingabewert konnte nicht in einen gültigen Zeitwert konvertiert werden."},
    {F::EditControls, u"cxSEditValidateErrorText", u"Invalid input value. Use escape key to abandon changes", u"Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um Ihre Änderungen rückgängig zu machen."},
    {F::EditControls, u"cxSEditValueOutOfBounds", u"Value out of bounds", u"Der Eingabewert liegt außerhalb des Gültigkeitsbereiches."},
    {F::EditControls, u"cxSEditCheckBoxChecked", u"True", u"True"},
    {F::EditControls, u"cxSEditCheckBoxGrayed", u"", u""},
    {F::EditControls, u"cxSEditCheckBoxUnchecked", u"False", u"False"},
    {F::EditControls, u"cxSRadioGroupDefaultCaption", u"", u""},
    {F::EditControls, u"cxSTextTrue", u"True", u"Ja"},
    {F::EditControls, u"cxSTextFalse", u"False", u"False"},
    {F::EditControls, u"cxSBlobButtonOK", u"&OK", u"&OK"},
    {F::EditControls, u"cxSBlobButtonCancel", u"&Cancel", u"&Abbrechen"},
    {F::EditControls, u"cxSBlobButtonClose", u"&Close", u"S&chließen"},
    {F::EditControls, u"cxSBlobMemo", u"(MEMO)", u"(TEXT)"},
    {F::EditControls, u"cxSBlobMemoEmpty", u"(memo)", u"(Text)"},
    {F::EditControls, u"cxSBlobPicture", u"(PICTURE)", u"(GRAFIK)"},
    {F::EditControls, u"cxSBlobPictureEmpty", u"(picture)", u"(Grafik)"},
    {F::EditControls, u"cxSMenuItemCaptionCut", u"Cu&t", u"&Ausschneiden"},
    {F::EditControls, u"cxSMenuItemCaptionCopy", u"&Copy", u"&Kopieren"},
    {F::EditControls, u"cxSMenuItemCaptionPaste", u"&Paste", u"&Einfügen"},
    {F::EditControls, u"cxSMenuItemCaptionDelete", u"&Delete", u"&Löschen"},
    {F::EditControls, u"cxSMenuItemCaptionLoad", u"&Load...", u"Ö&ffnen..."},
    {F::EditControls, u"cxSMenuItemCaptionSave", u"Save &As...", u"Speichern &unter..."},
    {F::EditControls, u"cxSDatePopupToday", u"Today", u"Heute"},
    {F::EditControls, u"cxSDatePopupClear", u"Clear", u"Löschen"},
    {F::EditControls, u"cxSDateError", u"Invalid Date", u"Ungültiges Datum"},
    {F::EditControls, u"cxSDatePopupNow", u"Now", u"Jetzt"},
    {F::EditControls, u"scxSCalcError", u"Error", u"Fehler"},
    {F::EditControls, u"scxMaskEditRegExprError", u"Regular expression errors:", u"Regular expression errors:"},
    {F::EditControls, u"scxMaskEditInvalidEditValue", u"The edit value is invalid", u"Der Eingabewert ist ungültig."},
    {F::EditControls, u"scxMaskEditNoMask", u"None", u"None"},
    {F::EditControls, u"scxMaskEditIllegalFileFormat", u"Illegal file format", u"Illegal file format"},
    {F::EditControls, u"scxMaskEditEmptyMaskCollectionFile", u"The mask collection file is empty", u"The mask collection file is empty"},
    {F::EditControls, u"scxMaskEditMaskCollectionFiles", u"Mask collection files", u"Mask collection files"},

    // --- typed date words (read by the format controller)
    {F::DateWords, u"cxSDateToday", u"today", u"Heute"},
    {F::DateWords, u"cxSDateYesterday", u"yesterday", u"Gestern"},
    {F::DateWords, u"cxSDateTomorrow", u"tomorrow", u"Morgen"},
    {F::DateWords, u"cxSDateSunday", u"Sunday", u"Sontag"},
    {F::DateWords, u"cxSDateMonday", u"Monday", u"Montag"},
    {F::DateWords, u"cxSDateTuesday", u"Tuesday", u"Dienstag"},
    {F::DateWords, u"cxSDateWednesday", u"Wednesday", u"Mittwoch"},
    {F::DateWords, u"cxSDateThursday", u"Thursday", u"Donnerstag"},
    {F::DateWords, u"cxSDateFriday", u"Friday", u"Freitag"},
    {F::DateWords, u"cxSDateSaturday", u"Saturday", u"Samstag"},
    {F::DateWords, u"cxSDateFirst", u"first", u"Erster"},
    {F::DateWords, u"cxSDateSecond", u"second", u"Zweiter"},
    {F::DateWords, u"cxSDateThird", u"third", u"Dritter"},
    {F::DateWords, u"cxSDateFourth", u"fourth", u"Vierter"},
    {F::DateWords, u"cxSDateFifth", u"fifth", u"Fünfter"},
    {F::DateWords, u"cxSDateSixth", u"sixth", u"Sechster"},
    {F::DateWords, u"cxSDateSeventh", u"seventh", u"Siebter"},
    {F::DateWords, u"cxSDateBOM", u"bom", u"ADM"},
    {F::DateWords, u"cxSDateEOM", u"eom", u"EDM"},
    {F::DateWords, u"cxSDateNow", u"now", u"Jetzt"},

    // --- export
    {F::Export, u"scxExportToExcel", u"Export to MS Excel (*.xls)", u"Nach Microsoft Excel exportieren (*.xls)"},
    {F::Export, u"scxIncorrectUnion", u"Incorrect union of cells", u"Incorrect union of cells"},

    // --- data grid
    {F::DataGrid, u"scxGridChartPieDiagramDisplayText", u"Pie diagram", u"Kreisdiagramm"},
    {F::DataGrid, u"scxGridDeletingFocusedConfirmationText", u"Delete record?", u"Möchten Sie das ausgewählte Element wirklich löschen?"},

    // --- grid column-header menu
    {F::GridHeaderMenu, u"cxSGridSortColumnAsc", u"Sort Ascending", u"Aufsteigend sortieren"},
    {F::GridHeaderMenu, u"cxSGridNone", u"None", u"None"},
    {F::GridHeaderMenu, u"cxSGridNoneMenuItem", u"None", u"Keine"},

    // --- bar manager: customisation popup and dialog
    {F::BarsAndRibbon, u"dxSBAR_DEFAULTCATEGORYNAME", u"Default", u"Standard"},
    // set again further down; the later text stays
    {F::BarsAndRibbon, u"dxSBAR_CP_CAPTION", u"Name:", u"Name:"},
    {F::BarsAndRibbon, u"dxSBAR_COLOR_STR_1", u"Maroon", u"Rot"},
    {F::BarsAndRibbon, u"dxSBAR_WANTTODELETETOOLBAR", u"Are you sure you want to delete the '%s' toolbar?", u"Sind Sie sicher, daß Sie die Symbolleiste '%s' löschen möchten?"},
    // set again further down; the later text stays
    {F::BarsAndRibbon, u"dxSBAR_CUSTOMIZERIBBON", u"Customize the &Ribbon...", u"Das &Ribbon anpassen"},

    // --- ribbon: caption buttons of the ribbon form, context menu, quick access toolbar
    {F::BarsAndRibbon, u"dxSBAR_MORECOMMANDS", u"&More Commands...", u"Weitere Schaltflächen..."},
    {F::BarsAndRibbon, u"dxSBAR_SHOWBELOWRIBBON", u"&Show Quick Access Toolbar Below the Ribbon", u"&Schnellstartleiste unterhalb des Schaltflächenbandes"},
    {F::BarsAndRibbon, u"dxSBAR_SHOWABOVERIBBON", u"&Show Quick Access Toolbar Above the Ribbon", u"Schnellstartleiste oberhalb des Schaltflächenbandes"},
    {F::BarsAndRibbon, u"dxSBAR_MINIMIZERIBBON", u"Mi&nimize the Ribbon", u"Schaltflächenband mi&nimieren"},
    {F::BarsAndRibbon, u"dxSBAR_CUSTOMIZERIBBON", u"Customize the &Ribbon...", u"Schaltflächenband anpassen"},
    {F::BarsAndRibbon, u"dxSBAR_CUSTOMIZERIBBONQAT", u"&Customize Quick Access Toolbar...", u"Schnellzugriff &anpassen..."},
    {F::BarsAndRibbon, u"dxSBAR_ADDTOQAT", u"&Add to Quick Access Toolbar", u"&Zu Symbolleiste für den Schnellzugriff hinzufügen"},
    {F::BarsAndRibbon, u"dxSBAR_ADDTOQATITEMNAME", u"&Add %s to Quick Access Toolbar", u"%s &zu Symbolleiste für den Schnellzugriff hinzufügen"},
    {F::BarsAndRibbon, u"dxSBAR_REMOVEFROMQAT", u"&Remove from Quick Access Toolbar", u"Aus Schnellzugriff &entfernen"},
    {F::BarsAndRibbon, u"dxSBAR_CUSTOMIZEQAT", u"Customize Quick Access Toolbar", u"Schnellstartleiste anpassen"},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_CLOSE", u"Close", u"Schließen"},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_DISPLAYOPTIONS", u"Ribbon Display Options", u"Vollbild"},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_HELP", u"Help", u"Hilfe"},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_MAXIMIZE", u"Maximize", u"Maximieren"},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_MINIMIZE", u"Minimize", u"Minimieren"},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_RESTOREDOWN", u"Restore Down", u"Verkleinern"},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_RESTOREUP", u"Restore Up", u"Vergrößern"},
    {F::BarsAndRibbon, u"dxSBAR_CP_CAPTION", u"Name:", u"Standard Style"},

    // --- ribbon customisation dialog, first block
    // set again further down; the later text stays
    {F::RibbonCustomization, u"sdxRibbonCustomizationFormAllTabs", u"All Tabs", u"Alle Tabs"},
    // set again further down; the later text stays
    {F::RibbonCustomization, u"sdxRibbonCustomizationFormCaptionRibbonTitle", u"Customize Ribbon", u"Ribbon-Anpassung"},
    // set again further down; the later text stays
    {F::RibbonCustomization, u"sdxRibbonCustomizationFormCaptionRibbonSource", u"Customize the Ri&bbon:", u"Das Ri&bbon anpassen:"},
    // set again in the second block with the same text
    {F::RibbonCustomization, u"sdxRibbonCustomizationFormNewGroup", u"New Group", u"Neue Gruppe"},

    // --- ribbon customisation dialog, second block
    {F::RibbonCustomization, u"sdxRibbonCustomizationFormAllTabs", u"All Tabs", u"All Tabs"},
    {F::RibbonCustomization, u"sdxRibbonCustomizationFormCaptionRibbonTitle", u"Customize Ribbon", u"Schaltflächenband-Anpassung"},
    {F::RibbonCustomization, u"sdxRibbonCustomizationFormCaptionRibbonSource", u"Customize the Ri&bbon:", u"Schaltflächenband anpassen:"},
    {F::RibbonCustomization, u"sdxRibbonCustomizationFormNewGroup", u"New Group", u"Neue Gruppe"},

    // --- printing system
    {F::PrintingSystem, u"sdxBtnCancel", u"Cancel", u"&Abbrechen"},
    {F::PrintingSystem, u"sdxPrintDialogPrinter", u" Printer ", u" Drucker "},
    {F::PrintingSystem, u"PrintingSystem:Black", u"Black", u"schwarz"},
    {F::PrintingSystem, u"PrintingSystem:Gray-80%", u"Gray-80%", u"grau-80%"},
    // set again further down; the later text stays
    {F::PrintingSystem, u"sdxSubjectLabelCaption", u"Subject:", u"Betreff"},
    // set again further down; the later text stays
    {F::PrintingSystem, u"sdxLocationLabelCaption", u"Location:", u"Ort"},
    // set again further down; the later text stays
    {F::PrintingSystem, u"sdxRecurrenceLabelCaption", u"Recurrence:", u"Wiederholung"},
    // set again further down; the later text stays
    {F::PrintingSystem, u"sdxRecurrencePatternLabelCaption", u"Recurrence pattern:", u"Wiederholungsmuster"},
    // set again further down; the later text stays
    {F::PrintingSystem, u"sdxInconsistentTrifoldStyle", u"The Tri-fold style requires at least one calendar. Select Daily, Weekly or Monthly calendar for one of the sections under Options.", u"Die dreifach Ansicht benötigt mindestens einen Kalender.Wählen sie den täglichen, wöchentlichen oder monatlichen Kalender für einen Bereich unter Optionen aus"},
    // set again further down; the later text stays
    {F::PrintingSystem, u"sdxCannotPrintNoSelectedItems", u"Cannot print unless an item is selected. Select an item, and then try to print again.", u"Es kann nicht gedruckt werden solange noch kein Eintrag ausgewählt ist.Wählen sie ein Eintrag aus und versuchen sie es erneut."},
    // set again further down; the later text stays
    {F::PrintingSystem, u"sdxBandHeaderStyle", u"BandHeader", u"Bandhintergrund"},
    // later entries of the texts set twice above
    {F::PrintingSystem, u"sdxSubjectLabelCaption", u"Subject:", u"Betreff:"},
    {F::PrintingSystem, u"sdxLocationLabelCaption", u"Location:", u"Ort:"},
    {F::PrintingSystem, u"sdxRecurrenceLabelCaption", u"Recurrence:", u"Wiederholung:"},
    {F::PrintingSystem, u"sdxRecurrencePatternLabelCaption", u"Recurrence pattern:", u"Wiederholungsmuster:"},
    {F::PrintingSystem, u"sdxInconsistentTrifoldStyle", u"The Tri-fold style requires at least one calendar. Select Daily, Weekly or Monthly calendar for one of the sections under Options.", u"Die dreifach Ansicht benötigt mindestens einen Kalender. Wählen sie den täglichen, wöchentlichen oder monatlichen Kalender für einen Bereich unter Optionen aus"},
    {F::PrintingSystem, u"sdxCannotPrintNoSelectedItems", u"Cannot print unless an item is selected. Select an item, and then try to print again.", u"Es kann nicht gedruckt werden solange noch kein Eintrag ausgewählt ist. Wählen sie ein Eintrag aus und versuchen sie es erneut."},
    {F::PrintingSystem, u"sdxBandHeaderStyle", u"BandHeader", u"Bandkopf"},

    // --- scheduler
    {F::Scheduler, u"scxFindAvailableTime", u"Find available time", u"Verfügbare Zeit finden"},
    {F::Scheduler, u"scxUntitledEvent", u"Untitled event", u"Unbenannt"},
    // set again further down; the later text stays
    {F::Scheduler, u"scxConfirmLostExceptions", u"Any exceptions associated with this recurring event will be lost. Proceed?", u"Alle mögliche Ausnahmen, die zu diesem wiederkehrenden Termin gehören werden gelöscht. Möchten Sie fortfahren? "},
    {F::Scheduler, u"scxConfirmLostExceptions", u"Any exceptions associated with this recurring event will be lost. Proceed?", u"Alle Ausnahmen, die mit dem sich wiederholenden Termin verbunden sind werden entfernt. Möchten Sie fortfahren?"},

    // --- page ranges and page preview (the viewer's rotate-pages dialog and page view)
    {F::PageRanges, u"sdxPrintDialogAll", u"&All", u"&Alles"},
    {F::PageRanges, u"sdxPrintDialogCurrentPage", u"Curr&ent Page", u"Aktuelle Seite"},
    {F::PageRanges, u"sdxPrintDialogInvalidPageRanges", u"Invalid page ranges", u"Seitenbreich nicht zulässig"},
    {F::PageRanges, u"sdxPrintDialogPageNumbersOutOfRange", u"Page numbers out of range (%d - %d)", u"Seitenbreich nicht zulässig (%d - %d)"},
    {F::PageRanges, u"sdxPrintDialogPages", u"&Pages:", u"&Seiten:"},
    {F::PageRanges, u"sdxPrintDialogRangeLegend", u"Enter page number and/or page ranges\r\nseparated by commas. For example: 1,3,5-12.", u"Geben Sie die Seitennummern/bereiche getrenntdurch Komma ein. Zum Beispiel: 1,3,5-12."},
    {F::PageRanges, u"sdxPrintDialogSelection", u"&Selection", u"Auswahl"},
    {F::PageRanges, u"sdxPreviewNoPages", u"There are no pages to display", u"Keine Seiten vorhanden"},

    // --- basic colour names
    {F::BasicColours, u"BasicColours:Black", u"Black", u"Schwarz"},
    {F::BasicColours, u"BasicColours:Money Green", u"Money Green", u"Money Green"},
    {F::BasicColours, u"BasicColours:Gray", u"Gray", u"Dunkelgrau"},
    {F::BasicColours, u"BasicColours:Medium Gray", u"Medium Gray", u"Grau"},

    // --- tree list
    {F::TreeList, u"scxTreeListFindPanelNextButtonCaption", u"Next", u"Nächstes"},
    {F::TreeList, u"TreeList:Conditional Formatting...", u"Conditional Formatting...", u"Bedingte Formatierung"},

    // --- rich text menu
    {F::RichText, u"cxSEditRichEditUndoCaption", u"&Undo", u"Rückgängig"},

    // --- spreadsheet-style filter drop-down
    {F::SpreadsheetFilter, u"sdxExcelFilterValuesTabCaption", u"Values", u"Werte"},
    {F::SpreadsheetFilter, u"sdxFilterPopupWindowClearButtonCaption", u"Clear Filter", u"Filter aufheben"},

    // --- spell checker
    {F::SpellChecker, u"sdxSpellCheckerIgnoreUpperCaseWords", u"Ignore words in UPPERCASE", u"GROßGESCHRIEBENE Wörter ignorieren"},
    {F::SpellChecker, u"sdxSpellCheckerAutoInclude", u"A&utoInclude", u"A&utoInclude"},

    // --- PDF viewer pane: find panel, its options menu and its messages
    {F::PDFViewer, u"sdxPDFViewerFindPanelFindCaption", u"Search", u"Suche"},
    {F::PDFViewer, u"sdxPDFViewerFindPanelNextButtonCaption", u"Next", u"Nächster"},
    {F::PDFViewer, u"sdxPDFViewerFindPanelPreviousButtonCaption", u"Previous", u"Vorheriger"},
    {F::PDFViewer, u"sdxPDFViewerTextSearchingNoMatchesFoundMessage", u"Finished searching the document. No matches were found.", u"Keine Treffer gefunden"},
    {F::PDFViewer, u"sdxPDFViewerTextSearchingCompleteMessage", u"Finished searching the document. No more matches were found.", u"Keine weiteren Treffer gefunden"},
    {F::PDFViewer, u"sdxPDFViewerFindPanelPopupMenuCaseSensitive", u"Case Sensitive", u"Groß-/Kleinschreibung"},
    {F::PDFViewer, u"sdxPDFViewerFindPanelPopupMenuWholeWords", u"Whole Words Only", u"nur ganze Wörter"},

    // --- PDF viewer pane: context menu of the page
    {F::PDFViewer, u"sdxPDFViewerPopupMenuCopyImage", u"Copy Image", u"Bild kopieren"},
    {F::PDFViewer, u"sdxPDFViewerPopupMenuCopyText", u"Copy", u"Kopieren"},
    {F::PDFViewer, u"sdxPDFViewerPopupMenuDocumentProperties", u"Document Properties...", u"Dokumenteigenschaften"},
    {F::PDFViewer, u"sdxPDFViewerPopupMenuPrint", u"Print...", u"Drucken..."},

    // --- PDF viewer pane: commands (captions and hints)
    {F::PDFViewer, u"sdxPDFViewerActionCloseDocumentCaption", u"Close", u"Schließen"},
    {F::PDFViewer, u"sdxPDFViewerActionCloseDocumentHint", u"Close a document", u"Dokument schließen"},
    {F::PDFViewer, u"sdxPDFViewerActionOpenDocumentCaption", u"Open", u"öffnen"},
    {F::PDFViewer, u"sdxPDFViewerActionOpenDocumentHint", u"Open a PDF file", u"Eine PDF-Datei öffnen"},
    {F::PDFViewer, u"sdxPDFViewerActionNavigationCaption", u"Navigation", u"Navigation"},
    {F::PDFViewer, u"sdxPDFViewerActionFindCaption", u"Find", u"Suchen"},
    {F::PDFViewer, u"sdxPDFViewerActionFindHint", u"Find text", u"Text suchen"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToNextPageCaption", u"Next Page", u"Nächste Seite"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToNextPageHint", u"Show next page", u"Nächste Seite anzeigen"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToNextViewCaption", u"Next View", u"Nächste Ansicht"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToNextViewHint", u"Go to the next view", u"Gehe zur nächsten Ansicht"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToFirstPageCaption", u"First Page", u"Erste Seite"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToFirstPageHint", u"Show first page", u"Erste Seite anzeigen"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToLastPageCaption", u"Last Page", u"Letzte Seite"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToLastPageHint", u"Show last page", u"Letzte Seite anzeigen"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToPrevPageCaption", u"Previous Page", u"Vorherige Seite"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToPrevPageHint", u"Show previous page", u"Vorherige Seite anzeigen"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToPrevViewCaption", u"Previous View", u"Vorherige Ansicht"},
    {F::PDFViewer, u"sdxPDFViewerActionGoToPrevViewHint", u"Return to the previous view", u"Zur vorherigen Ansicht zurückkehren"},
    {F::PDFViewer, u"sdxPDFViewerActionHandToolCaption", u"Hand Tool", u"Hand-Werkzeug"},
    {F::PDFViewer, u"sdxPDFViewerActionPrintCaption", u"&Print", u"Drucken"},
    {F::PDFViewer, u"sdxPDFViewerActionPrintHint", u"Print", u"Drucken"},
    {F::PDFViewer, u"sdxPDFViewerActionRotateViewCaption", u"Rotate View", u"Ansicht drehen"},
    {F::PDFViewer, u"sdxPDFViewerActionRotateClockwiseCaption", u"Rotate Clockwise", u"Ansicht drehen (nach rechts)"},
    {F::PDFViewer, u"sdxPDFViewerActionRotateClockwiseHint", u"Rotate the current view clockwise", u"Ansicht drehen (nach rechts)"},
    {F::PDFViewer, u"sdxPDFViewerActionRotateCounterclockwiseCaption", u"Rotate Counterclockwise", u"Ansicht drehen (nach links)"},
    {F::PDFViewer, u"sdxPDFViewerActionRotateCounterclockwiseHint", u"Rotate the current view counterclockwise", u"Ansicht drehen (nach links)"},
    {F::PDFViewer, u"sdxPDFViewerActionSelectAllCaption", u"Select All", u"Alles auswählen"},
    {F::PDFViewer, u"sdxPDFViewerActionSelectAllHint", u"Select all text in a document", u"Alles auswählen"},
    {F::PDFViewer, u"sdxPDFViewerActionSelectToolCaption", u"Select Tool", u"Auswahl-Werkzeug"},
    {F::PDFViewer, u"sdxPDFViewerActionZoomInCaption", u"Zoom In", u"Einzoomen"},
    {F::PDFViewer, u"sdxPDFViewerActionZoomInHint", u"Zoom in to get a close-up view of the PDF document", u"Einzoomen"},
    {F::PDFViewer, u"sdxPDFViewerActionZoomOutCaption", u"Zoom Out", u"Auszoomen"},
    {F::PDFViewer, u"sdxPDFViewerActionZoomOutHint", u"Zoom out to see more of the page at a reduced size", u"Auszoomen"},
    {F::PDFViewer, u"sdxPDFViewerActionZoomListCaption", u"Zoom", u"Zoom"},
    {F::PDFViewer, u"sdxPDFViewerActionZoomListHint", u"Change the zoom level of the PDF document", u"Zoom"},
    {F::PDFViewer, u"sdxPDFViewerActionZoomActualSizeCaption", u"Actual Size", u"Tatsächliche Größe"},
    // The pack's German table has these two the wrong way round; each here names what it does.
    {F::PDFViewer, u"sdxPDFViewerActionZoomToPageLevelCaption", u"Zoom to Page Level", u"Zoomen für ganze Seite"},
    {F::PDFViewer, u"sdxPDFViewerActionZoomFitWidthCaption", u"Fit Width", u"Zoomen auf Seitenbreite"},

    // --- PDF viewer pane: navigation pane, page thumbnails and bookmarks
    {F::PDFViewer, u"sdxPDFViewerNavigationPageThumbnailsCaption", u"Page Thumbnails", u"Vorschaubilder"},
    {F::PDFViewer, u"sdxPDFViewerNavigationPageBookmarksCaption", u"Bookmarks", u"Lesezeichen"},
    {F::PDFViewer, u"sdxPDFViewerNavigationPageThumbnailsSizeTrackBarHint", u"Zoom page thumbnails", u"Zoom Vorschaubild"},
    {F::PDFViewer, u"sdxPDFViewerThumbnailPopupMenuRotatePages", u"Rotate Pages...", u"Seite drehen..."},
    {F::PDFViewer, u"sdxPDFViewerThumbnailPopupMenuEnlargePageThumbnails", u"Enlarge Page Thumbnails", u"Vorschaubild der Seite vergrößern"},
    {F::PDFViewer, u"sdxPDFViewerThumbnailPopupMenuReducePageThumbnails", u"Reduce Page Thumbnails", u"Vorschaubild der Seite verkleinern"},
    {F::PDFViewer, u"sdxPDFViewerThumbnailPopupMenuPrintPages", u"Print Pages...", u"Seite drucken"},
    {F::PDFViewer, u"sdxPDFViewerNavigationPageHideButtonHint", u"Hide", u"Einklappen"},
    {F::PDFViewer, u"sdxPDFViewerNavigationPageExpandButtonHint", u"Expand", u"Ausklappen"},
    {F::PDFViewer, u"sdxPDFViewerNavigationPageCollapseButtonHint", u"Collapse", u"Alles einklappen"},
    {F::PDFViewer, u"sdxPDFViewerBookmarksOptionsPopupMenuExpandCurrentBookmark", u"Expand Current Bookmark", u"Aktuelles Lesezeichen erweitern"},
    {F::PDFViewer, u"sdxPDFViewerNavigationPageExpandBookmarkButtonHint", u"Expand current bookmark", u"Aktuelles Lesezeichen erweitern"},
    {F::PDFViewer, u"sdxPDFViewerBookmarksOptionsPopupMenuExpandTopLevelBookmarks", u"Expand Top-Level Bookmarks", u"Top-Level-Lesezeichen erweitern"},
    {F::PDFViewer, u"sdxPDFViewerBookmarksOptionsPopupMenuHideAfterUse", u"Hide After Use", u"Nach Gebrauch ausblenden"},
    {F::PDFViewer, u"sdxPDFViewerBookmarksOptionsPopupMenuCollapseTopLevelBookmarks", u"Collapse Top-Level Bookmarks", u"Top-Level-Lesezeichen ausblenden"},
    {F::PDFViewer, u"sdxPDFViewerBookmarksOptionsPopupMenuLargeTextSize", u"Large", u"Groß"},
    {F::PDFViewer, u"sdxPDFViewerBookmarksOptionsPopupMenuMediumTextSize", u"Medium", u"Mittel"},
    {F::PDFViewer, u"sdxPDFViewerBookmarksOptionsPopupMenuSmallTextSize", u"Small", u"Klein"},
    {F::PDFViewer, u"sdxPDFViewerBookmarksOptionsPopupMenuTextSize", u"Text Size", u"Textgröße"},
    {F::PDFViewer, u"sdxPDFViewerBookmarkPopupMenuGoToBookmark", u"Go to Bookmark", u"Gehe zu Lesezeichen"},

    // --- PDF viewer pane: document properties dialog
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogAdvanced", u"Advanced", u"Erweitert"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogApplication", u"Application:", u"Anwendung:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogAuthor", u"Author:", u"Autor:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogCaption", u"Document Properties", u"Dokumenteigenschaften"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogCreated", u"Created:", u"Erstellt:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogDescription", u"Description", u"Beschreibung"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogFile", u"File:", u"Datei:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogFileSize", u"File Size:", u"Größe:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogKeywords", u"Keywords:", u"Stichwörter:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogLocation", u"Location:", u"Speicherort:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogModified", u"Modified:", u"Geändert:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogNumberOfPages", u"Number of Pages:", u"Anzahl Seiten:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogPageSize", u"Page Size:", u"Seitengröße:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogProducer", u"Producer:", u"Ersteller:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogRevision", u"Revision", u"Revision"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogSubject", u"Subject:", u"Betreff:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogTitle", u"Title:", u"Titel:"},
    {F::PDFViewer, u"sdxPDFViewerDocumentPropertiesDialogVersion", u"Version:", u"Version:"},

    // --- PDF viewer pane: password dialog
    {F::PDFViewer, u"sdxPDFViewerPasswordDialogCaption", u"Enter Password", u"Passwort eingeben"},
    {F::PDFViewer, u"sdxPDFViewerPasswordDialogProtectedDocument", u"This document is password protected. Enter a valid user or owner password to open it.", u"Das Dokument ist passwortgeschützt. Geben Sie das Passwort ein, um es zu üffnen."},
    {F::PDFViewer, u"sdxPDFViewerPasswordDialogPassword", u"Password:", u"Passwort:"},
    {F::PDFViewer, u"sdxPDFViewerPasswordDialogButtonCancel", u"Cancel", u"Abbrechen"},
    {F::PDFViewer, u"sdxPDFViewerPasswordDialogButtonOK", u"OK", u"OK"},

    // --- Our additions: texts that our stand-ins show and the pack's table does not cover.
    // Ribbon form: window menu of the title bar that the ribbon draws.
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_SYSMENU_RESTORE", u"&Restore", u"&Wiederherstellen", true},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_SYSMENU_MOVE", u"&Move", u"&Verschieben", true},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_SYSMENU_SIZE", u"&Size", u"&Größe ändern", true},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_SYSMENU_MINIMIZE", u"Mi&nimize", u"Mi&nimieren", true},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_SYSMENU_MAXIMIZE", u"Ma&ximize", u"Ma&ximieren", true},
    {F::BarsAndRibbon, u"dxSBAR_RIBBONFORM_SYSMENU_CLOSE", u"&Close", u"&Schließen", true},
    // Viewer pane: the "Gehe zu" field of its command bar.
    {F::PDFViewer, u"sdxPDFViewerActionGoToSectionCaption", u"Go to Section", u"Gehe zu §", true},
    {F::PDFViewer, u"sdxPDFViewerGoToEditNullText", u"Section or page", u"§ oder Seite", true},
    {F::PDFViewer, u"sdxPDFViewerActionNightReadingCaption", u"Dark Pages", u"Seiten dunkel darstellen", true},
    {F::PDFViewer, u"sdxPDFViewerGoToEditHint", u"Go to a section or page, e.g. § 6, Art. 6 Abs. 2, S. 12", u"Gehe zu § oder Seite, z. B. § 6, Art. 6 Abs. 2, S. 12", true},
    {F::PDFViewer, u"sdxPDFViewerGoToNotFoundMessage", u"%s not found", u"%s nicht gefunden", true},
    // Viewer pane: find field, page field, pane options and progress texts.
    {F::PDFViewer, u"sdxPDFViewerFindPanelFindEditNullText", u"Enter text to search...", u"Suchbegriff eingeben...", true},
    {F::PDFViewer, u"sdxPDFViewerFindPanelOptionsButtonHint", u"Search Options", u"Suchoptionen", true},
    {F::PDFViewer, u"sdxPDFViewerTextSearchingInProgressMessage", u"Searching...", u"Suche läuft...", true},
    {F::PDFViewer, u"sdxPDFViewerFindPanelMatchPosition", u"Match %d of %d", u"Treffer %d von %d", true},
    {F::PDFViewer, u"sdxPDFViewerFindPanelMatchCount", u"%d matches", u"%d Treffer", true},
    {F::PDFViewer, u"sdxPDFViewerPageNumberHint", u"Page", u"Seite", true},
    {F::PDFViewer, u"sdxPDFViewerZoomListFitWidth", u"Page Width", u"Seitenbreite", true},
    {F::PDFViewer, u"sdxPDFViewerZoomListPageLevel", u"Whole Page", u"Ganze Seite", true},
    {F::PDFViewer, u"sdxPDFViewerPageCountCaption", u"of %d", u"von %d", true},
    {F::PDFViewer, u"sdxPDFViewerNavigationPageOptionsButtonHint", u"Options", u"Optionen", true},
    {F::PDFViewer, u"sdxPDFViewerBookmarksOptionsButtonHint", u"Bookmark Options", u"Lesezeichenoptionen", true},
    {F::PDFViewer, u"sdxPDFViewerLoadingMessage", u"Loading...", u"Wird geladen...", true},
    {F::PDFViewer, u"sdxPDFViewerPrintingPageMessage", u"Printing page %d of %d", u"Seite %d von %d wird gedruckt...", true},
    {F::PDFViewer, u"sdxPDFViewerPrintingFailedMessage", u"The document could not be printed.", u"Das Dokument konnte nicht gedruckt werden.", true},
    // Edit controls: the rest of their context menu.
    {F::EditControls, u"cxSMenuItemCaptionUndo", u"&Undo", u"&Rückgängig", true},
    {F::EditControls, u"cxSMenuItemCaptionSelectAll", u"Select &All", u"&Alles auswählen", true},
};

} // namespace

// Gives code outside this unit its access to kTable, whose unnamed namespace hides the array
// itself. The span is a view and copies no row. It stays valid for the whole run, because the
// array and the string literals its rows point to have static storage duration, so a caller may
// keep it or the pointers in it. The array is constexpr and thus needs no start-up code, which
// makes a call safe even while other static objects are still being initialised. Callers that
// apply the rows have to go from front to back, since repeated identities rely on that order.
std::span<const Entry> Table()
{
    // The length comes from the distance between the two array ends, so rows can be added or
    // removed without a count to keep in step. The braces select the span constructor that takes a
    // first and a past-the-end iterator. That constructor is implicit only because the span's
    // extent is dynamic; with a fixed extent in the return type, this form of return would no
    // longer compile.
    return {std::begin(kTable), std::end(kTable)};
}

} // namespace cxConstantsGerman
