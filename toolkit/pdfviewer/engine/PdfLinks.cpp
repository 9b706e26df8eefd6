/*
 * Turns a document's link annotations into plain PdfLink values, one list per page. readPdfLinks
 * opens the file and hands it to a LinkReader, whose constructor first works out each page's frame
 * and a map from page object to page number. read() then takes the annotations page by page, and
 * linkOf resolves each to a page jump or a web address. Both need that preparation, since a link
 * on an early page may lead to a later one. Exceptions are caught at three levels (annotation,
 * page, document), so damage costs as little as possible.
 */
#include "toolkit/pdfviewer/engine/PdfLinks.h"

#include "toolkit/pdfviewer/engine/PdfQpdf.h"
#include "toolkit/pdfviewer/engine/PdfTypes.h"

#include <QFile>
#include <QTransform>

#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// How one page is shown: from its user space (points, y up, anywhere) to points of the page as
// drawn (origin at the top left of the crop box, y down, /Rotate applied), and its quarter turn.
struct PageFrame
{
    // Maps a point in the page's user space straight to the shown page; it already contains the
    // turn, so callers must not apply rotation again.
    QTransform toShown;
    int rotation = 0;
    QSizeF shownSize;
};

// Accepts corners in any order and gives nothing for a rectangle without width or height. PDF's y
// runs up, so in the result top() is the lower edge on the page and bottom() the upper one.
std::optional<QRectF> rectangleOf(QPDFObjectHandle object)
{
    if (!object.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle r = object.getArrayAsRectangle();
    const QRectF rect = QRectF(QPointF(r.llx, r.lly), QPointF(r.urx, r.ury)).normalized();
    if (!rect.isValid())
        return std::nullopt;
    return rect;
}

PageFrame frameOf(QPDFPageObjectHelper& page)
{
    // As pdfium does: the crop box within the media box, the media box without one, a letter page
    // without either.
    std::optional<QRectF> box = rectangleOf(page.getMediaBox());
    if (!box)
        box = QRectF(0, 0, 612, 792);
    // A crop box that misses the media box entirely is ignored; one that sticks out is cut to it.
    if (const std::optional<QRectF> crop = rectangleOf(page.getCropBox()); crop && crop->intersects(*box))
        box = crop->intersected(*box);
    PageFrame frame;
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    // The remainder is taken before narrowing, so a huge /Rotate cannot overflow the int. The sign
    // stays: -90 is passed on as -90.
    frame.rotation = rotate.isInteger() ? quarterTurn(int(rotate.getIntValue() % 360)) : 0;
    const qreal width = box->width();
    const qreal height = box->height();
    // Upright: x from the box's left, y down from its top.
    const QTransform upright(1, 0, 0, -1, -box->left(), box->bottom());
    // Then turned clockwise on the screen (y down) about the page, which keeps it at the origin.
    QTransform turn;
    // For a 612 x 792 page turned 90, (x, y) becomes (792 - y, x): the upright top left (0, 0)
    // lands at the top right (792, 0). At 270 it becomes (y, 612 - x), so the same corner lands at
    // the bottom left (0, 612).
    switch (frame.rotation) {
    case 90: turn = QTransform(0, 1, -1, 0, height, 0); break;
    case 180: turn = QTransform(-1, 0, 0, -1, width, height); break;
    case 270: turn = QTransform(0, -1, 1, 0, 0, width); break;
    default: break;
    }
    // Qt applies the left factor first, so the flip to y down must stand on the left.
    frame.toShown = upright * turn;
    frame.shownSize = frame.rotation % 180 ? QSizeF(height, width) : QSizeF(width, height);
    return frame;
}

class LinkReader
{
public:
    // Fills m_pages, m_frames and m_pageIndex with the same numbering, which the other methods
    // rely on when they index by page. The pages are moved into the member last because the loop
    // still reads them.
    explicit LinkReader(QPDF& pdf) : m_pdf(pdf)
    {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        m_frames.reserve(pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            m_pageIndex.emplace(pages[i].getObjectHandle().getObjGen(), int(i));
            m_frames.push_back(safeFrame(pages[i]));
        }
        m_pages = std::move(pages);
    }

    QList<QList<PdfLink>> read()
    {
        QList<QList<PdfLink>> links;
        links.reserve(qsizetype(m_pages.size()));
        for (size_t i = 0; i < m_pages.size(); ++i)
            links.append(pageLinks(int(i)));
        return links;
    }

private:
    // A page whose boxes cannot be read gets an upright letter frame instead of being skipped,
    // since a gap would shift the frames of all later pages.
    static PageFrame safeFrame(QPDFPageObjectHelper& page)
    {
        try {
            return frameOf(page);
        } catch (const std::exception&) {
            PageFrame frame;
            frame.toShown = QTransform(1, 0, 0, -1, 0, 792);
            frame.shownSize = QSizeF(612, 792);
            return frame;
        }
    }

    // Returns an empty list when the page's annotations cannot be read; read() still appends it,
    // so a list's position stays the page number.
    QList<PdfLink> pageLinks(int index)
    {
        QList<PdfLink> links;
        std::vector<QPDFAnnotationObjectHelper> annotations;
        try {
            annotations = m_pages[size_t(index)].getAnnotations("/Link");
        } catch (const std::exception&) {
            return links;
        }
        for (QPDFAnnotationObjectHelper& annotation : annotations) {
            try {
                if (std::optional<PdfLink> link = linkOf(index, annotation.getObjectHandle()))
                    links.append(*link);
            } catch (const std::exception&) {
                // A broken annotation is no link; the others on the page still are.
            }
        }
        return links;
    }

    // Gives no link for an annotation without a usable rectangle, a hidden one, or an action other
    // than /GoTo and /URI.
    std::optional<PdfLink> linkOf(int index, QPDFObjectHandle annotation)
    {
        const std::optional<QRectF> rect = rectangleOf(annotation.getKey("/Rect"));
        if (!rect)
            return std::nullopt;
        // A hidden annotation (flags Hidden or NoView) is neither shown nor clicked.
        constexpr long long kHidden = 1 << 1, kNoView = 1 << 5;
        // The mask is 2 | 32: flags of 4 pass, while 36 (4 + 32) is refused. Missing flags count
        // as none set.
        if (QPDFObjectHandle flags = annotation.getKey("/F"); flags.isInteger() && (flags.getIntValue() & (kHidden | kNoView)))
            return std::nullopt;
        std::optional<PdfLink> link;
        // /Dest takes precedence: when it is present but leads nowhere, /A is not tried.
        if (annotation.hasKey("/Dest")) {
            link = destinationLink(annotation.getKey("/Dest"));
        } else {
            QPDFObjectHandle action = annotation.getKey("/A");
            if (!action.isDictionary())
                return std::nullopt;
            QPDFObjectHandle type = action.getKey("/S");
            if (!type.isName())
                return std::nullopt;
            if (type.getName() == "/GoTo")
                link = destinationLink(action.getKey("/D"));
            else if (type.getName() == "/URI")
                link = webLink(action.getKey("/URI"));
        }
        // Set here for both kinds of link, with the frame of the page that carries the link, not
        // of the page it leads to.
        if (link)
            link->rect = m_frames[size_t(index)].toShown.mapRect(*rect);
        return link;
    }

    // The address is checked before a link is made, so a refused scheme never reaches
    // PdfLink::url.
    static std::optional<PdfLink> webLink(QPDFObjectHandle uri)
    {
        if (!uri.isString())
            return std::nullopt;
        const QUrl url(QString::fromStdString(uri.getUTF8Value()).trimmed(), QUrl::TolerantMode);
        if (!isOpenableLinkUrl(url))
            return std::nullopt;
        PdfLink link;
        link.kind = PdfLink::Kind::Web;
        link.url = url;
        return link;
    }

    // A named destination's value: the array, or a dictionary holding it as /D.
    static QPDFObjectHandle destinationArray(QPDFObjectHandle value)
    {
        if (value.isDictionary())
            value = value.getKey("/D");
        return value;
    }

    // Returns null when the name is found nowhere, which destinationLink refuses as not an array.
    // The leading slash of a name object is dropped for the tree and put back for /Dests: "/Chap1"
    // is looked up as "Chap1" in the tree.
    QPDFObjectHandle named(QPDFObjectHandle name)
    {
        // Names go through the catalog's /Dests, strings through the /Names tree; documents mix
        // the two up, so each is looked for in both.
        const std::string key = name.isName() ? name.getName().substr(1) : name.getUTF8Value();
        QPDFObjectHandle root = m_pdf.getRoot();
        QPDFObjectHandle dests = root.getKey("/Dests");
        if (dests.isDictionary() && dests.hasKey("/" + key))
            return destinationArray(dests.getKey("/" + key));
        // Built at the first name that needs it and kept for the rest of the document. The false
        // turns off qpdf's automatic repair of a damaged tree.
        if (!m_nameTree) {
            QPDFObjectHandle names = root.getKey("/Names");
            QPDFObjectHandle tree = names.isDictionary() ? names.getKey("/Dests") : QPDFObjectHandle::newNull();
            if (!tree.isDictionary())
                return QPDFObjectHandle::newNull();
            m_nameTree = std::make_unique<QPDFNameTreeObjectHelper>(tree, m_pdf, false);
        }
        QPDFObjectHandle value;
        if (m_nameTree->findObject(key, value))
            return destinationArray(value);
        return QPDFObjectHandle::newNull();
    }

    std::optional<PdfLink> destinationLink(QPDFObjectHandle destination)
    {
        // Resolved once only: a name whose value is another name gives no link.
        if (destination.isName() || destination.isString())
            destination = named(destination);
        if (!destination.isArray() || destination.getArrayNItems() < 1)
            return std::nullopt;
        QPDFObjectHandle target = destination.getArrayItem(0);
        int page = -1;
        // Pages are recognised by object id, so a dictionary that is not in the page list gives no
        // link.
        if (target.isDictionary()) {
            const auto it = m_pageIndex.find(target.getObjGen());
            if (it != m_pageIndex.end())
                page = it->second;
        } else if (target.isInteger()) {
            // Meant for other documents, but some writers number their own pages so.
            const long long number = target.getIntValue();
            // Compared at full width before narrowing to int; page numbers here count from 0.
            if (number >= 0 && number < static_cast<long long>(m_pages.size()))
                page = int(number);
        }
        if (page < 0)
            return std::nullopt;
        PdfLink link;
        link.page = page;
        link.location = location(page, destination);
        return link;
    }

    // The destination's left and top on its page, turned as the page is shown.
    QPointF location(int page, QPDFObjectHandle destination) const
    {
        // Items 0 and 1 are the page and the type, so coordinates start at 2. A missing item or a
        // null means the destination leaves that coordinate open.
        const auto number = [&](int i) -> std::optional<qreal> {
            if (destination.getArrayNItems() <= i)
                return std::nullopt;
            QPDFObjectHandle item = destination.getArrayItem(i);
            if (!item.isNumber())
                return std::nullopt;
            return item.getNumericValue();
        };
        QPDFObjectHandle type = destination.getArrayNItems() > 1 ? destination.getArrayItem(1) : QPDFObjectHandle::newNull();
        const std::string kind = type.isName() ? type.getName() : std::string();
        std::optional<qreal> left;
        std::optional<qreal> top;
        if (kind == "/XYZ") {
            left = number(2);
            top = number(3);
        } else if (kind == "/FitH" || kind == "/FitBH") {
            top = number(2);
        } else if (kind == "/FitV" || kind == "/FitBV") {
            left = number(2);
        } else if (kind == "/FitR") {
            // /FitR lists left, bottom, right, top, hence item 5 for the top.
            left = number(2);
            top = number(5);
        }
        // Types without a position, such as /Fit, and unknown ones end here with both coordinates
        // open.
        if (!left && !top)
            return QPointF(-1, -1);
        const PageFrame& frame = m_frames[size_t(page)];
        // An open coordinate is mapped as 0 only to complete the point; the shown coordinate it
        // yields is replaced by -1 below. On a 612 x 792 page turned 90, /FitH 700 maps to (700,
        // 0) and returns (700, -1).
        const QPointF upright = frame.toShown.map(QPointF(left.value_or(0), top.value_or(0)));
        // Clamping to the shown page also keeps real coordinates from being negative, so -1 can
        // only mean open.
        const qreal x = std::clamp(upright.x(), 0.0, frame.shownSize.width());
        const qreal y = std::clamp(upright.y(), 0.0, frame.shownSize.height());
        // On a page turned a quarter, the destination's top is a distance from the shown left.
        const bool quarter = frame.rotation % 180 != 0;
        const bool hasX = quarter ? top.has_value() : left.has_value();
        const bool hasY = quarter ? left.has_value() : top.has_value();
        return QPointF(hasX ? x : -1, hasY ? y : -1);
    }

    // Held by reference: the document must outlive the reader, whose page helpers and name tree
    // refer into it.
    QPDF& m_pdf;
    std::vector<QPDFPageObjectHelper> m_pages;
    std::vector<PageFrame> m_frames;
    std::map<QPDFObjGen, int> m_pageIndex;
    std::unique_ptr<QPDFNameTreeObjectHelper> m_nameTree;
};

} // namespace

bool isOpenableLinkUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return false;
}

// On failure the outer list itself is empty, not a list of empty pages, so callers must check its
// size before indexing by page. The returned links are plain values and do not depend on the QPDF
// object, which ends with this call.
QList<QList<PdfLink>> readPdfLinks(const QString& fileName, const QString& password)
{
    try {
        QPDF pdf;
        openWithQpdf(pdf, fileName, password);
        return LinkReader(pdf).read();
    } catch (const std::exception&) {
        return {};
    }
}
