#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/designer/fwDesigner.h"
#include "platform/pagereport/PageReport.h"

namespace talvo {
class TfwDataSetCollection;
}

namespace talvo::reports {

// The run-time designer edits widgets while a format is made of the engine's
// plain objects. While a scope is open, the format's class names create the
// design stand-ins below instead (same names, same stored properties), so the
// designer reads, writes, copies and undoes through the very text the engine
// stores. Open one only around a design run.
using TPageFormatDesignScope = pagereport::TFormatDesignScope;

// The format classes for the designer: the report and its bands and elements
// on the palette page "Report" (once).
void RegisterPageFormatDesignClasses();

// A stored format as the text of its design holder, and the format back from
// a holder's text (a text without report gives an empty format).
QString PageFormatToDesignText(const QString &formatText, const QString &ownerName);
QString DesignTextToPageFormat(const QString &designText, const QString &ownerName);

// Designs a format with the report's data sets and takes the resulting text
// back (saved or not): an empty text starts a new report, an unreadable one
// is reported and replaced by a new report. The design window takes `font`
// when there is one.
void DesignPageFormat(QString &formatText, TfwDataSetCollection &dataSets, const QString &ownerName,
    const std::optional<QFont> &font = std::nullopt);

// Registers the design classes, the expression builder and the page
// reports' format designer.
void InstallPageFormatDesigner();

namespace design {

// The designer shows formats at screen scale.
inline constexpr double kPixelsPerMm = 96.0 / 25.4;
int MmToPixels(double mm);
// Two decimals, as formats keep their measures.
double PixelsToMm(int px);

// A widget standing for one engine object, which keeps the stored values:
// what the designer does to the widget's geometry goes back into it.
class TDesignPart : public QWidget, public layout::ILayoutControl {
    Q_OBJECT
public:
    ~TDesignPart() override;
    QObject *Model() const { return m_model.get(); }
    // The engine object with the designer's last moves in it.
    QObject *SyncedModel() const
    {
        syncModel();
        return m_model.get();
    }

protected:
    explicit TDesignPart(QObject *model);
    QVariant get(const char *name) const;
    void set(const char *name, const QVariant &value);
    virtual void syncModel() const { }
    virtual void place() { }

    std::unique_ptr<QObject> m_model;
    mutable QRect m_placed;
    bool m_placing = false;
};

#define TALVO_DESIGN_ACCESSORS(Type, Name)                                                                             \
public:                                                                                                                \
    Type Name() const                                                                                                  \
    {                                                                                                                  \
        return get(#Name).value<Type>();                                                                               \
    }                                                                                                                  \
    void Set##Name(const Type &v)                                                                                      \
    {                                                                                                                  \
        set(#Name, QVariant::fromValue(v));                                                                            \
    }

class TfwQuickReport;

// ---- elements ----------------------------------------------------------------

class TfwQRElement : public TDesignPart {
    Q_OBJECT
    Q_PROPERTY(double Left READ Left WRITE SetLeft)
    Q_PROPERTY(double Top READ Top WRITE SetTop)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(double FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(bool FontBold READ FontBold WRITE SetFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE SetFontItalic)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE SetFontUnderline)
    Q_PROPERTY(talvo::pagereport::TfwQRElement::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    TALVO_DESIGN_ACCESSORS(double, Left)
    TALVO_DESIGN_ACCESSORS(double, Top)
    TALVO_DESIGN_ACCESSORS(double, Width)
    TALVO_DESIGN_ACCESSORS(double, Height)
    TALVO_DESIGN_ACCESSORS(bool, Enabled)
    TALVO_DESIGN_ACCESSORS(QString, FontName)
    TALVO_DESIGN_ACCESSORS(double, FontSize)
    TALVO_DESIGN_ACCESSORS(bool, FontBold)
    TALVO_DESIGN_ACCESSORS(bool, FontItalic)
    TALVO_DESIGN_ACCESSORS(bool, FontUnderline)
    TALVO_DESIGN_ACCESSORS(talvo::pagereport::TfwQRElement::TAlignment, Alignment)
    TALVO_DESIGN_ACCESSORS(int, Tag)
public:
    pagereport::TfwQRElement *Element() const { return static_cast<pagereport::TfwQRElement *>(SyncedModel()); }

protected:
    explicit TfwQRElement(pagereport::TfwQRElement *model);
    void syncModel() const override;
    void place() override;
    void paintEvent(QPaintEvent *event) override;
    // What the element shows in the designer: the engine's drawing unless a
    // subclass shows a caption instead (data and expressions have no value yet).
    virtual QString DesignCaption() const { return QString(); }
    // The text in the element's font, aligned as the element (or as given).
    void paintCaption(QPainter &painter, const QString &text, std::optional<int> alignment = std::nullopt) const;
};

class TfwQRLabel : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    TALVO_DESIGN_ACCESSORS(QString, Caption)
public:
    TfwQRLabel()
        : TfwQRLabel(new pagereport::TfwQRLabel)
    {
    }

protected:
    explicit TfwQRLabel(pagereport::TfwQRLabel *model)
        : TfwQRElement(model)
    {
    }
};

class TfwQRRotateLabel : public TfwQRLabel {
    Q_OBJECT
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
    TALVO_DESIGN_ACCESSORS(int, Angle)
public:
    TfwQRRotateLabel()
        : TfwQRLabel(new pagereport::TfwQRRotateLabel)
    {
    }
};

// An element printing from a data set named by text.
class TfwQRDataElement : public TfwQRElement, public IfwReportDataElement {
    Q_OBJECT
    Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    TALVO_DESIGN_ACCESSORS(QString, DataSet)
    TALVO_DESIGN_ACCESSORS(QString, DataField)
public:
    dataset::DataSet *ElementDataSet() const override;
    void SetElementDataSet(dataset::DataSet *dataSet) override;
    QString ElementDataSetName() const override { return DataSet(); }

protected:
    explicit TfwQRDataElement(pagereport::TfwQRDataElement *model)
        : TfwQRElement(model)
    {
    }
    QString DesignCaption() const override;
};

class TfwQRDBText : public TfwQRDataElement {
    Q_OBJECT
    Q_PROPERTY(QString Mask READ Mask WRITE SetMask)
    TALVO_DESIGN_ACCESSORS(QString, Mask)
public:
    TfwQRDBText()
        : TfwQRDBText(new pagereport::TfwQRDBText)
    {
    }

protected:
    explicit TfwQRDBText(pagereport::TfwQRDBText *model)
        : TfwQRDataElement(model)
    {
    }
};

class TfwQRDBRotateText : public TfwQRDBText {
    Q_OBJECT
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
    TALVO_DESIGN_ACCESSORS(int, Angle)
public:
    TfwQRDBRotateText()
        : TfwQRDBText(new pagereport::TfwQRDBRotateText)
    {
    }
};

class TfwQRDBRichText : public TfwQRDataElement {
    Q_OBJECT
public:
    TfwQRDBRichText()
        : TfwQRDataElement(new pagereport::TfwQRDBRichText)
    {
    }
};

class TfwQRExpr : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString Mask READ Mask WRITE SetMask)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool ResetAfterPrint READ ResetAfterPrint WRITE SetResetAfterPrint)
    TALVO_DESIGN_ACCESSORS(QString, Expression)
    TALVO_DESIGN_ACCESSORS(QString, Mask)
    TALVO_DESIGN_ACCESSORS(bool, AutoSize)
    TALVO_DESIGN_ACCESSORS(bool, ResetAfterPrint)
public:
    TfwQRExpr()
        : TfwQRElement(new pagereport::TfwQRExpr)
    {
    }

protected:
    QString DesignCaption() const override;
};

class TfwQRExprMemo : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    TALVO_DESIGN_ACCESSORS(QStringList, Lines)
public:
    TfwQRExprMemo()
        : TfwQRElement(new pagereport::TfwQRExprMemo)
    {
    }
};

class TfwQRShape : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(talvo::pagereport::TfwQRShape::TShapeKind Shape READ Shape WRITE SetShape)
    Q_PROPERTY(double PenWidth READ PenWidth WRITE SetPenWidth)
    TALVO_DESIGN_ACCESSORS(talvo::pagereport::TfwQRShape::TShapeKind, Shape)
    TALVO_DESIGN_ACCESSORS(double, PenWidth)
public:
    TfwQRShape()
        : TfwQRElement(new pagereport::TfwQRShape)
    {
    }
};

class TfwQRImage : public TfwQRElement {
    Q_OBJECT
    Q_PROPERTY(talvo::pagereport::TPicture *Picture READ Picture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    TALVO_DESIGN_ACCESSORS(bool, Stretch)
public:
    TfwQRImage()
        : TfwQRElement(new pagereport::TfwQRImage)
    {
    }
    // The engine element's own picture: what the designer reads into it is
    // what the engine stores and prints.
    pagereport::TPicture *Picture() const { return static_cast<pagereport::TfwQRImage *>(m_model.get())->Picture(); }
};

class TfwQRDBImage : public TfwQRDataElement {
    Q_OBJECT
    Q_PROPERTY(bool AutoHeight READ AutoHeight WRITE SetAutoHeight)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    TALVO_DESIGN_ACCESSORS(bool, AutoHeight)
    TALVO_DESIGN_ACCESSORS(bool, Stretch)
public:
    TfwQRDBImage()
        : TfwQRDataElement(new pagereport::TfwQRDBImage)
    {
    }
    bool IsDataImage() const override { return true; }

protected:
    QString DesignCaption() const override;
    void paintEvent(QPaintEvent *event) override;
};

class TfwQRDBBarcode : public TfwQRDataElement {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(talvo::pagereport::TfwQRDBBarcode::TBarcodeType Typ READ Typ WRITE SetTyp)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
    Q_PROPERTY(QString DataSource READ DataSource WRITE SetDataSource)
    TALVO_DESIGN_ACCESSORS(QString, Expression)
    TALVO_DESIGN_ACCESSORS(talvo::pagereport::TfwQRDBBarcode::TBarcodeType, Typ)
    TALVO_DESIGN_ACCESSORS(bool, ShowText)
    TALVO_DESIGN_ACCESSORS(QString, DataSource)
public:
    TfwQRDBBarcode()
        : TfwQRDataElement(new pagereport::TfwQRDBBarcode)
    {
    }

protected:
    QString DesignCaption() const override;
};

// ---- bands ---------------------------------------------------------------------
// A band is as wide as the page between its margins and stands under the
// band before it; only its height is the designer's to change.

class TfwQRBand : public TDesignPart, public IfwDesignContainer {
    Q_OBJECT
    Q_PROPERTY(talvo::pagereport::TfwQRBand::TBandType BandType READ BandType WRITE SetBandType)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool ForceNewPage READ ForceNewPage WRITE SetForceNewPage)
    TALVO_DESIGN_ACCESSORS(talvo::pagereport::TfwQRBand::TBandType, BandType)
    TALVO_DESIGN_ACCESSORS(double, Height)
    TALVO_DESIGN_ACCESSORS(bool, Enabled)
    TALVO_DESIGN_ACCESSORS(bool, ForceNewPage)
public:
    TfwQRBand()
        : TfwQRBand(new pagereport::TfwQRBand)
    {
    }
    bool AcceptsClass(const QString &className) const override;
    // Placed by the report: left edge, top and width in pixels.
    void PlaceAt(int left, int top, int width);

protected:
    explicit TfwQRBand(pagereport::TfwQRBand *model);
    void syncModel() const override;
    void place() override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_placedOnce = false;
};

class TfwQRChildBand : public TfwQRBand {
    Q_OBJECT
    Q_PROPERTY(QString ParentBand READ ParentBand WRITE SetParentBand)
    Q_PROPERTY(bool PrintIfEmpty READ PrintIfEmpty WRITE SetPrintIfEmpty)
    TALVO_DESIGN_ACCESSORS(QString, ParentBand)
    TALVO_DESIGN_ACCESSORS(bool, PrintIfEmpty)
public:
    TfwQRChildBand()
        : TfwQRBand(new pagereport::TfwQRChildBand)
    {
    }
};

class TfwQRGroup : public TfwQRBand {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString FooterBand READ FooterBand WRITE SetFooterBand)
    TALVO_DESIGN_ACCESSORS(QString, Expression)
    TALVO_DESIGN_ACCESSORS(QString, FooterBand)
public:
    TfwQRGroup()
        : TfwQRBand(new pagereport::TfwQRGroup)
    {
    }
};

class TfwQRSubDetail : public TfwQRBand, public IfwReportDataElement {
    Q_OBJECT
    Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
    TALVO_DESIGN_ACCESSORS(QString, DataSet)
public:
    TfwQRSubDetail()
        : TfwQRBand(new pagereport::TfwQRSubDetail)
    {
    }
    dataset::DataSet *ElementDataSet() const override;
    void SetElementDataSet(dataset::DataSet *dataSet) override;
    QString ElementDataSetName() const override { return DataSet(); }
};

// ---- report ----------------------------------------------------------------------

// The page: its bands stand one under the other from the top margin.
class TfwQuickReport : public TDesignPart, public IfwDesignContainer {
    Q_OBJECT
    Q_PROPERTY(QString Units READ Units WRITE SetUnits)
    Q_PROPERTY(double PageWidth READ PageWidth WRITE SetPageWidth)
    Q_PROPERTY(double PageHeight READ PageHeight WRITE SetPageHeight)
    Q_PROPERTY(double LeftMargin READ LeftMargin WRITE SetLeftMargin)
    Q_PROPERTY(double RightMargin READ RightMargin WRITE SetRightMargin)
    Q_PROPERTY(double TopMargin READ TopMargin WRITE SetTopMargin)
    Q_PROPERTY(double BottomMargin READ BottomMargin WRITE SetBottomMargin)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(double ColumnSpace READ ColumnSpace WRITE SetColumnSpace)
    Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(QString ReportTitle READ ReportTitle WRITE SetReportTitle)
    Q_PROPERTY(QStringList Description READ Description WRITE SetDescription)
    TALVO_DESIGN_ACCESSORS(QString, Units)
    TALVO_DESIGN_ACCESSORS(double, PageWidth)
    TALVO_DESIGN_ACCESSORS(double, PageHeight)
    TALVO_DESIGN_ACCESSORS(double, LeftMargin)
    TALVO_DESIGN_ACCESSORS(double, RightMargin)
    TALVO_DESIGN_ACCESSORS(double, TopMargin)
    TALVO_DESIGN_ACCESSORS(double, BottomMargin)
    TALVO_DESIGN_ACCESSORS(int, Columns)
    TALVO_DESIGN_ACCESSORS(double, ColumnSpace)
    TALVO_DESIGN_ACCESSORS(QString, DataSet)
    TALVO_DESIGN_ACCESSORS(QString, ReportTitle)
    TALVO_DESIGN_ACCESSORS(QStringList, Description)
public:
    TfwQuickReport();
    bool AcceptsClass(const QString &className) const override;
    QList<TfwQRBand *> Bands() const;
    // Stands the bands one under the other.
    void Restack();

protected:
    void place() override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#undef TALVO_DESIGN_ACCESSORS

} // namespace design

} // namespace talvo::reports
