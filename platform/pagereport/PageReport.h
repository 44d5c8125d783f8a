#pragma once

#include <QList>
#include <QObject>
#include <QPicture>
#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/pagereport/PageExpression.h"

class QFont;
class QPainter;
class QPagedPaintDevice;

namespace talvo::pagereport {

// Elements paint in tenths of a millimetre (pages are recorded so).
inline constexpr double kPageUnitsPerMm = 10.0;

// A source of records for a format: the elements name it by `Name`.
class TPageDataSet {
public:
    virtual ~TPageDataSet() = default;
    virtual QString Name() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    // Back one record (past the end: to the last one); false when the data
    // set cannot go back, and group footers then see the next record.
    virtual bool Prior() { return false; }
    // The current record's value; none when there is no such field.
    virtual std::optional<QVariant> FieldValue(const QString &field) const = 0;
    // The text the data set shows for that value (its field's display
    // format); none leaves the text to the engine.
    virtual std::optional<QString> FieldText(const QString &field) const
    {
        Q_UNUSED(field);
        return std::nullopt;
    }
};

// ---- elements -------------------------------------------------------------------
// Positions and sizes are millimetres from the band's top left corner.

class TfwQuickReport;

class TfwQRElement : public QObject {
    Q_OBJECT
    Q_PROPERTY(double Left MEMBER m_left)
    Q_PROPERTY(double Top MEMBER m_top)
    Q_PROPERTY(double Width MEMBER m_width)
    Q_PROPERTY(double Height MEMBER m_height)
    Q_PROPERTY(bool Enabled MEMBER m_enabled)
    Q_PROPERTY(QString FontName MEMBER m_fontName)
    Q_PROPERTY(double FontSize MEMBER m_fontSize)
    Q_PROPERTY(bool FontBold MEMBER m_fontBold)
    Q_PROPERTY(bool FontItalic MEMBER m_fontItalic)
    Q_PROPERTY(bool FontUnderline MEMBER m_fontUnderline)
    Q_PROPERTY(TAlignment Alignment MEMBER m_alignment)
    Q_PROPERTY(int Tag MEMBER m_tag)
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    explicit TfwQRElement(QObject *parent = nullptr);

    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void SetGeometry(double left, double top, double width, double height);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    void SetAlignment(TAlignment a) { m_alignment = a; }
    bool FontBold() const { return m_fontBold; }
    bool FontItalic() const { return m_fontItalic; }
    bool FontUnderline() const { return m_fontUnderline; }
    void SetFontStyle(bool bold, bool italic, bool underline)
    {
        m_fontBold = bold;
        m_fontItalic = italic;
        m_fontUnderline = underline;
    }
    // Free for the program (a print hook tells elements apart by it).
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    TfwQuickReport *Report() const;

    // The element's text for this print (empty for shapes and pictures).
    virtual QString PrintText() { return QString(); }
    // Whether the element holds data a child band counts as content.
    virtual bool CountsAsContent() const { return false; }
    // Called before the band is measured.
    virtual void BeforeBandPrint() { }
    virtual void Paint(QPainter &painter, const QRectF &rectMm);

    // Every text element passes its printed text here (translation, say).
    std::function<void(TfwQRElement *sender, QString &text)> OnPrint;

protected:
    QString PrintedText(QString text);
    // The element's font at the page's scale (tenths of a millimetre).
    QFont PageFont() const;
    void PaintText(QPainter &painter, const QRectF &rectMm, const QString &text, double angle = 0);

    double m_left = 0;
    double m_top = 0;
    double m_width = 19.05;
    double m_height = 4.5;
    bool m_enabled = true;
    QString m_fontName = QStringLiteral("DejaVu Sans");
    double m_fontSize = 10;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    bool m_fontUnderline = false;
    TAlignment m_alignment = taLeftJustify;
    int m_tag = 0;
};

class TfwQRLabel : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER m_caption)
public:
    explicit TfwQRLabel(QObject *parent = nullptr)
        : TfwQRElement(parent)
    {
    }
    void SetCaption(const QString &c) { m_caption = c; }
    QString PrintText() override { return PrintedText(m_caption); }
    void Paint(QPainter &painter, const QRectF &rectMm) override;

protected:
    QString m_caption;
};

class TfwQRRotateLabel : public TfwQRLabel {
    Q_OBJECT
    Q_PROPERTY(int Angle MEMBER m_angle)
public:
    explicit TfwQRRotateLabel(QObject *parent = nullptr)
        : TfwQRLabel(parent)
    {
    }
    void Paint(QPainter &painter, const QRectF &rectMm) override;

private:
    int m_angle = 90;
};

// An element bound to a field of a data set named in the format.
class TfwQRDataElement : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(QString DataSet MEMBER m_dataSet)
    Q_PROPERTY(QString DataField MEMBER m_dataField)
public:
    explicit TfwQRDataElement(QObject *parent = nullptr)
        : TfwQRElement(parent)
    {
    }
    void SetField(const QString &dataSet, const QString &field)
    {
        m_dataSet = dataSet;
        m_dataField = field;
    }
    QString DataSetName() const { return m_dataSet; }
    QString DataField() const { return m_dataField; }
    std::optional<QVariant> FieldValue() const;
    std::optional<QString> FieldText() const;

protected:
    QString m_dataSet;
    QString m_dataField;
};

class TfwQRDBText : public TfwQRDataElement {
    Q_OBJECT
    Q_PROPERTY(QString Mask MEMBER m_mask)
public:
    explicit TfwQRDBText(QObject *parent = nullptr)
        : TfwQRDataElement(parent)
    {
    }
    QString PrintText() override;
    bool CountsAsContent() const override { return true; }
    void Paint(QPainter &painter, const QRectF &rectMm) override;

protected:
    QString m_mask;
};

class TfwQRDBRotateText : public TfwQRDBText {
    Q_OBJECT
    Q_PROPERTY(int Angle MEMBER m_angle)
public:
    explicit TfwQRDBRotateText(QObject *parent = nullptr)
        : TfwQRDBText(parent)
    {
    }
    void Paint(QPainter &painter, const QRectF &rectMm) override;

private:
    int m_angle = 90;
};

class TfwQRDBRichText : public TfwQRDataElement {
    Q_OBJECT
public:
    explicit TfwQRDBRichText(QObject *parent = nullptr)
        : TfwQRDataElement(parent)
    {
    }
    QString PrintText() override;
    bool CountsAsContent() const override { return true; }
    void Paint(QPainter &painter, const QRectF &rectMm) override;
};

class TfwQRExpr : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString Mask MEMBER m_mask)
    Q_PROPERTY(bool AutoSize MEMBER m_autoSize)
    Q_PROPERTY(bool ResetAfterPrint MEMBER m_resetAfterPrint)
public:
    explicit TfwQRExpr(QObject *parent = nullptr);
    QString Expression() const { return m_expression; }
    void SetExpression(const QString &e);
    void SetMask(const QString &m) { m_mask = m; }
    void SetResetAfterPrint(bool on) { m_resetAfterPrint = on; }
    bool ResetAfterPrint() const { return m_resetAfterPrint; }
    TEvExpression &Evaluator() { return m_evaluator; }
    // The value formatted with the mask, as printed and as the child band rule sees it.
    QString ValueText();
    QString PrintText() override { return PrintedText(ValueText()); }
    bool CountsAsContent() const override { return true; }
    void Paint(QPainter &painter, const QRectF &rectMm) override;

protected:
    QString m_expression;
    QString m_mask;
    bool m_autoSize = false;
    bool m_resetAfterPrint = false;
    TEvExpression m_evaluator;
};

// Lines of text with expressions between braces.
class TfwQRExprMemo : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines MEMBER m_lines)
public:
    explicit TfwQRExprMemo(QObject *parent = nullptr)
        : TfwQRElement(parent)
    {
    }
    void SetLines(const QStringList &lines) { m_lines = lines; }
    QString PrintText() override;
    bool CountsAsContent() const override { return true; }
    void Paint(QPainter &painter, const QRectF &rectMm) override;

private:
    QStringList m_lines;
};

class TfwQRShape : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(TShapeKind Shape MEMBER m_shape)
    Q_PROPERTY(double PenWidth MEMBER m_penWidth)
public:
    enum TShapeKind { qrsRectangle, qrsCircle, qrsHorLine, qrsVertLine };
    Q_ENUM(TShapeKind)
    explicit TfwQRShape(QObject *parent = nullptr)
        : TfwQRElement(parent)
    {
    }
    void SetShape(TShapeKind s) { m_shape = s; }
    void Paint(QPainter &painter, const QRectF &rectMm) override;

private:
    TShapeKind m_shape = qrsRectangle;
    double m_penWidth = 0.2;
};

// A picture as the platform's form text stores it ("Picture.Data"): the
// graphic class name as a short string (a length byte and the name), then
// the graphic's own data, which for TBitmap and TJPEGImage starts with its
// size (4 bytes, little-endian) before the file's bytes. Data of a class not
// known here is kept as read and written back unchanged.
class TPicture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QByteArray Data READ Data WRITE SetData)
public:
    explicit TPicture(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    QByteArray Data() const { return m_data; }
    void SetData(const QByteArray &data) { m_data = data; }
    // The graphic class the data names (empty without a picture).
    QString GraphicClass() const;
    // The image file's bytes (PNG, JPEG, BMP...), empty when there is none.
    QByteArray Image() const;
    // Takes an image file's bytes; PNG, JPEG, BMP and GIF files are kept as
    // they are, other images Qt reads become PNG. False (and the picture
    // unchanged) when the bytes are not an image; empty bytes clear it.
    bool SetImage(const QByteArray &bytes);
    bool IsEmpty() const { return m_data.isEmpty(); }

private:
    QByteArray m_data;
};

// A fixed picture.
class TfwQRImage : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(talvo::pagereport::TPicture *Picture READ Picture)
    Q_PROPERTY(bool Stretch MEMBER m_stretch)
public:
    explicit TfwQRImage(QObject *parent = nullptr)
        : TfwQRElement(parent)
        , m_picture(new TPicture(this))
    {
    }
    TPicture *Picture() const { return m_picture; }
    // An image file's bytes; see TPicture::SetImage.
    bool SetPicture(const QByteArray &bytes) { return m_picture->SetImage(bytes); }
    void Paint(QPainter &painter, const QRectF &rectMm) override;

protected:
    TPicture *m_picture;
    bool m_stretch = false;
};

class TfwQRDBImage : public TfwQRDataElement {
    Q_OBJECT
    Q_PROPERTY(bool AutoHeight MEMBER m_autoHeight)
    Q_PROPERTY(bool Stretch MEMBER m_stretch)
public:
    explicit TfwQRDBImage(QObject *parent = nullptr)
        : TfwQRDataElement(parent)
    {
    }
    void SetAutoHeight(bool on) { m_autoHeight = on; }
    bool AutoHeight() const { return m_autoHeight; }
    // With AutoHeight: the band shrinks to nothing, then grows to a picture
    // found in a blob field.
    void BeforeBandPrint() override;
    void Paint(QPainter &painter, const QRectF &rectMm) override;

private:
    bool m_autoHeight = false;
    bool m_stretch = false;
};

// A barcode of a field or of an expression (the expression wins). Older
// formats name a data source instead of a data set: it is read, kept and
// never written back.
class TfwQRDBBarcode : public TfwQRDataElement {
    Q_OBJECT
    Q_PROPERTY(QString Expression MEMBER m_expression)
    Q_PROPERTY(TBarcodeType Typ MEMBER m_type)
    Q_PROPERTY(bool ShowText MEMBER m_showText)
    Q_PROPERTY(QString DataSource READ DataSource WRITE SetDataSource)
public:
    enum TBarcodeType {
        bcCode_2_5_interleaved,
        bcCode_2_5_industrial,
        bcCode_2_5_matrix,
        bcCode39,
        bcCode39Extended,
        bcCode128A,
        bcCode128B,
        bcCode128C,
        bcCode93,
        bcCode93Extended,
        bcCodeMSI,
        bcCodePostNet,
        bcCodeCodabar,
        bcCodeEAN8,
        bcCodeEAN13,
        bcCodeUPC_A,
        bcCodeUPC_E0,
        bcCodeUPC_E1,
        bcCodeUPC_Supp2,
        bcCodeUPC_Supp5,
        bcCodeEAN128A,
        bcCodeEAN128B,
        bcCodeEAN128C
    };
    Q_ENUM(TBarcodeType)

    explicit TfwQRDBBarcode(QObject *parent = nullptr)
        : TfwQRDataElement(parent)
    {
    }
    void SetExpression(const QString &e) { m_expression = e; }
    void SetType(TBarcodeType t) { m_type = t; }
    void SetShowText(bool on) { m_showText = on; }
    // Never written: the read returns nothing.
    QString DataSource() const { return QString(); }
    void SetDataSource(const QString &name) { m_oldDataSource = name.left(30); }
    QString OldDataSource() const { return m_oldDataSource; }
    // The text the barcode encodes for the current record.
    QString BarcodeText();
    void Paint(QPainter &painter, const QRectF &rectMm) override;

private:
    QString m_expression;
    TBarcodeType m_type = bcCode128B;
    bool m_showText = true;
    QString m_oldDataSource;
};

// ---- bands ------------------------------------------------------------------------

class TfwQRBand : public QObject {
    Q_OBJECT
    Q_PROPERTY(TBandType BandType MEMBER m_bandType)
    Q_PROPERTY(double Height MEMBER m_height)
    Q_PROPERTY(bool Enabled MEMBER m_enabled)
    Q_PROPERTY(bool ForceNewPage MEMBER m_forceNewPage)
public:
    enum TBandType {
        rbTitle,
        rbPageHeader,
        rbDetail,
        rbPageFooter,
        rbSummary,
        rbGroupHeader,
        rbGroupFooter,
        rbChild,
        rbSubDetail
    };
    Q_ENUM(TBandType)

    explicit TfwQRBand(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    TBandType BandType() const { return m_bandType; }
    void SetBandType(TBandType t) { m_bandType = t; }
    double Height() const { return m_height; }
    void SetHeight(double mm) { m_height = mm; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool ForceNewPage() const { return m_forceNewPage; }
    void SetForceNewPage(bool on) { m_forceNewPage = on; }
    QList<TfwQRElement *> Elements() const { return findChildren<TfwQRElement *>(Qt::FindDirectChildrenOnly); }
    // Asked before the band prints: false leaves it out.
    virtual bool ShouldPrint() { return true; }

    std::function<void(TfwQRBand *band, bool &print)> BeforePrint;
    std::function<void(TfwQRBand *band, bool printed)> AfterPrint;

protected:
    TBandType m_bandType = rbDetail;
    double m_height = 10;
    bool m_enabled = true;
    bool m_forceNewPage = false;
};

// Printed right after the band named `ParentBand`; left out when none of its
// data elements has a value, unless `PrintIfEmpty`.
class TfwQRChildBand : public TfwQRBand {
    Q_OBJECT
    Q_PROPERTY(QString ParentBand MEMBER m_parentBand)
    Q_PROPERTY(bool PrintIfEmpty MEMBER m_printIfEmpty)
public:
    explicit TfwQRChildBand(QObject *parent = nullptr);
    void SetParentBand(const QString &name) { m_parentBand = name; }
    QString ParentBand() const { return m_parentBand; }
    void SetPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    bool ShouldPrint() override;

private:
    QString m_parentBand;
    bool m_printIfEmpty = false;
};

// A group header: prints whenever `Expression` changes value; the band named
// `FooterBand` (a group footer) closes the group.
class TfwQRGroup : public TfwQRBand {
    Q_OBJECT
    Q_PROPERTY(QString Expression MEMBER m_expression)
    Q_PROPERTY(QString FooterBand MEMBER m_footerBand)
public:
    explicit TfwQRGroup(QObject *parent = nullptr);
    void SetExpression(const QString &e) { m_expression = e; }
    QString Expression() const { return m_expression; }
    void SetFooterBand(const QString &name) { m_footerBand = name; }
    QString FooterBand() const { return m_footerBand; }

private:
    QString m_expression;
    QString m_footerBand;
};

// Prints once per record of its own data set under each main record.
class TfwQRSubDetail : public TfwQRBand {
    Q_OBJECT
    Q_PROPERTY(QString DataSet MEMBER m_dataSet)
public:
    explicit TfwQRSubDetail(QObject *parent = nullptr);
    void SetDataSet(const QString &name) { m_dataSet = name; }
    QString DataSetName() const { return m_dataSet; }

private:
    QString m_dataSet;
};

// ---- prepared pages -------------------------------------------------------------------

// The pages a run produced, each a recorded picture in millimetre units.
class TPreparedPageList {
public:
    struct Page {
        QPicture picture;
        QSizeF sizeMm;
    };
    int Count() const { return static_cast<int>(m_pages.size()); }
    const Page &At(int index) const { return m_pages[static_cast<size_t>(index)]; }
    void Append(Page page) { m_pages.push_back(std::move(page)); }
    Page &Last() { return m_pages.back(); }
    void Clear() { m_pages.clear(); }
    // Paints a page scaled into a rectangle of the painter's device.
    void PaintPage(int index, QPainter &painter, const QRectF &target) const;
    // Every page on a paged device (printer or PDF), each at its own size.
    void PrintTo(QPagedPaintDevice &device) const;

private:
    std::vector<Page> m_pages;
};

// ---- report ----------------------------------------------------------------------------

// The report of a format (always named "Report"): page and margins in
// millimetres, label columns, the bands as children in print order.
class TfwQuickReport : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Units READ Units WRITE SetUnits)
    Q_PROPERTY(double PageWidth MEMBER m_pageWidth)
    Q_PROPERTY(double PageHeight MEMBER m_pageHeight)
    Q_PROPERTY(double LeftMargin MEMBER m_leftMargin)
    Q_PROPERTY(double RightMargin MEMBER m_rightMargin)
    Q_PROPERTY(double TopMargin MEMBER m_topMargin)
    Q_PROPERTY(double BottomMargin MEMBER m_bottomMargin)
    Q_PROPERTY(int Columns MEMBER m_columns)
    Q_PROPERTY(double ColumnSpace MEMBER m_columnSpace)
    Q_PROPERTY(QString DataSet MEMBER m_dataSet)
    Q_PROPERTY(QString ReportTitle MEMBER m_reportTitle)
    Q_PROPERTY(QStringList Description MEMBER m_description)
public:
    explicit TfwQuickReport(QObject *parent = nullptr);
    ~TfwQuickReport() override;

    QString Units() const { return QStringLiteral("MM"); }
    void SetUnits(const QString &) { }
    void SetPage(double width, double height);
    void SetMargins(double left, double top, double right, double bottom);
    void SetColumns(int columns, double space);
    int Columns() const { return m_columns; }
    void SetDataSetName(const QString &name) { m_dataSet = name; }
    QString ReportTitle() const { return m_reportTitle; }
    void SetReportTitle(const QString &t) { m_reportTitle = t; }
    // Free "name=value" lines the format's author leaves for the program.
    QStringList Description() const { return m_description; }
    void SetDescription(const QStringList &lines) { m_description = lines; }
    QSizeF PageSizeMm() const { return {m_pageWidth, m_pageHeight}; }

    QList<TfwQRBand *> Bands() const { return findChildren<TfwQRBand *>(Qt::FindDirectChildrenOnly); }
    TfwQRBand *BandByName(const QString &name) const;

    // The data sets of a run, matched by name without regard to case.
    void SetDataSets(const QList<TPageDataSet *> &dataSets) { m_dataSets = dataSets; }
    void AddDataSet(TPageDataSet *dataSet) { m_dataSets.append(dataSet); }
    TPageDataSet *DataSetByName(const QString &name) const;
    const TEvContext &Context() const;

    // Runs the format into prepared pages.
    void Prepare();
    const TPreparedPageList &PreparedPages() const { return m_pages; }
    int PageNumber() const { return m_pageNumber; }
    // Numbering starts over on the next page (a new document, say).
    void ResetPageNumber() { m_pageNumber = 0; }
    // Prepares (when not done) and prints every page on the device.
    void PrintTo(QPagedPaintDevice &device);

    // Events: before the run, whether another record follows when the report
    // has no main data set, at the start of every page, after the run (also
    // after a failure).
    std::function<void(TfwQuickReport *report)> BeforePrint;
    std::function<void(TfwQuickReport *report, bool &moreData)> OnNeedData;
    std::function<void(TfwQuickReport *report)> OnStartPage;
    std::function<void(TfwQuickReport *report)> AfterPrint;

private:
    class Run;
    class EvContext;

    double m_pageWidth = 210;
    double m_pageHeight = 297;
    double m_leftMargin = 10;
    double m_rightMargin = 10;
    double m_topMargin = 10;
    double m_bottomMargin = 10;
    int m_columns = 1;
    double m_columnSpace = 0;
    QString m_dataSet;
    QString m_reportTitle;
    QStringList m_description;
    QList<TPageDataSet *> m_dataSets;
    TPreparedPageList m_pages;
    int m_pageNumber = 0;
    bool m_prepared = false;
    std::unique_ptr<EvContext> m_context;
};

// Registers the format's classes for form text (once).
void RegisterPageReportClasses();

// While a format is designed, the run-time designer's stand-ins (widgets of
// the same names and stored properties) take the format's class names in
// form text. The engine's own reading and writing suspend that.
class TFormatDesignScope {
public:
    TFormatDesignScope();
    ~TFormatDesignScope();
    TFormatDesignScope(const TFormatDesignScope &) = delete;
    TFormatDesignScope &operator=(const TFormatDesignScope &) = delete;
    static bool Active();
};

// A stored format into the report: older formats' barcode "DataSource"
// names (identifiers) are accepted. Raises FormTextError on a broken text.
void ReadPageFormat(const QString &text, TfwQuickReport &report);
// The text as the form-text reader takes it: an older barcode's data source
// (an identifier) becomes a quoted name.
QString QuoteOldDataSources(const QString &text);
QString WritePageFormat(const TfwQuickReport &report);
// Barcodes of older formats that named a data source take the data set the
// owner gives for it (an empty answer leaves them as they are).
void BindOldDataSources(TfwQuickReport &report, const std::function<QString(const QString &source)> &dataSetOf);

// Formats a value through an element mask: numbers through the float format,
// a float through a mask holding "%m" as a format string.
QString FormatWithMask(const TEvResult &value, const QString &mask);

} // namespace talvo::pagereport
