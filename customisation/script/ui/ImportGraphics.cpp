/*
 * Gives scripts colours, fonts, pens, brushes, canvases, bitmaps and pictures, and moves image
 * files in and out through the gated file functions. A drawing call first reads its arguments,
 * then hands ScriptCanvas::paint() a lambda that draws with the painter it receives. Changes to a
 * font and newly loaded images are announced through changed(), whereas pen and brush setters just
 * store the value. Bitmaps and pictures share the same load and save helpers, so a file is treated
 * alike from either.
 */
#include <QBuffer>
#include <QFileInfo>
#include <QPainter>

#include "customisation/host/ScriptObjects.h"
#include "customisation/script/ui/ScriptUiImportSupport.h"
#include "platform/core/Color.h"

namespace talvo::scriptui {

namespace {

// TColor is declared first because the constants are typed with it. Their values come from the C++
// colour table, so scripts and host code agree on the numbers.
void addColorConstants(Environment &env)
{
    env.addType(QStringLiteral("TColor = Longint"));
    const std::pair<const char *, std::int32_t> named[] = {{"clBlack", colors::clBlack.value},
        {"clMaroon", colors::clMaroon.value}, {"clGreen", colors::clGreen.value}, {"clOlive", colors::clOlive.value},
        {"clNavy", colors::clNavy.value}, {"clPurple", colors::clPurple.value}, {"clTeal", colors::clTeal.value},
        {"clGray", colors::clGray.value}, {"clSilver", colors::clSilver.value}, {"clRed", colors::clRed.value},
        {"clLime", colors::clLime.value}, {"clYellow", colors::clYellow.value}, {"clBlue", colors::clBlue.value},
        {"clFuchsia", colors::clFuchsia.value}, {"clAqua", colors::clAqua.value}, {"clWhite", colors::clWhite.value},
        {"clNone", colors::clNone.value}, {"clDefault", colors::clDefault.value}, {"clWindow", colors::clWindow.value},
        {"clWindowText", colors::clWindowText.value}, {"clBtnFace", colors::clBtnFace.value},
        {"clHighlight", colors::clHighlight.value}, {"clHighlightText", colors::clHighlightText.value},
        {"clInfoBk", colors::clInfoBk.value}};
    for (const auto &[name, value] : named)
        env.addConstant(QString::fromLatin1(name) + QStringLiteral(": TColor"), Value(std::int64_t(value)));
}

// The format is recognised from the content, not from the file name. Empty or undecodable data
// throws before anything is returned, so a caller that assigns the result keeps its old image.
// Converting to RGB32 drops transparency.
QImage loadImage(const QString &fileName)
{
    QImage image;
    const QByteArray bytes = scripthost::readGatedFile(fileName);
    if (!image.loadFromData(bytes))
        throw ScriptException(QStringLiteral("EInvalidGraphic"), QStringLiteral("Formato de imagen no válido"));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The suffix chooses the format regardless of case: "Photo.JPEG" is written as JPG. A name with
// another suffix or none gets BMP data under the name as given. The image is encoded in memory so
// that the file itself is written by writeGatedFile().
void saveImage(const QImage &image, const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const char *format = suffix == u"png" ? "PNG" : suffix == u"jpg" || suffix == u"jpeg" ? "JPG" : "BMP";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    scripthost::writeGatedFile(fileName, bytes);
}

} // namespace

// Has to run before ImportForms(), which looks up TCanvas by name and uses TNotifyEvent for its
// events. Within this function types precede the classes whose members name them.
void ImportGraphics(Environment &env)
{
    // Handlers given to events must take the event's parameters.
    env.addType(QStringLiteral("TNotifyEvent = procedure(Sender: TObject) of object"));
    addColorConstants(env);
    // The position of a name is its bit in TFontStyles, and the Style property of TFont below
    // relies on that order.
    env.addType(QStringLiteral("TFontStyle = (fsBold, fsItalic, fsUnderline, fsStrikeOut)"));
    env.addType(QStringLiteral("TFontStyles = set of TFontStyle"));
    // Pens and brushes store these ordinals as plain integers, so reordering the names would
    // change the meaning of a stored style.
    env.addType(QStringLiteral("TPenStyle = (psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear)"));
    env.addType(QStringLiteral(
        "TBrushStyle = (bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross)"));

    // Has no members; it is the parent that TFont, TPen and TBrush have in common.
    ClassImport &graphicsObject = env.addClass(QStringLiteral("TGraphicsObject"), QStringLiteral("TPersistent"));
    (void)graphicsObject;

    ClassImport &font = env.addClass(QStringLiteral("TFont"), QStringLiteral("TGraphicsObject"));
    // A font made by a script starts without an owner, hence the null last argument. TPen, TBrush
    // and TBitmap are built by the same pattern, with requireWindows() ahead of the new and
    // destroyVisual as the destructor.
    font.addConstructor(QStringLiteral("constructor Create"), [](CallContext &ctx) -> void * {
        requireWindows();
        return adoptVisual(ctx, new ScriptFont, nullptr);
    });
    font.setDestructor(destroyVisual);
    readWrite<ScriptFont>(
        font, QStringLiteral("property Name: string"), [](ScriptFont *f) { return Value(f->font.family()); },
        [](ScriptFont *f, const Value &v) {
            f->font.setFamily(v.toString());
            emit f->changed();
        });
    readWrite<ScriptFont>(
        font, QStringLiteral("property Size: Integer"), [](ScriptFont *f) { return Value(f->font.pointSize()); },
        [](ScriptFont *f, const Value &v) {
            // QFont does not accept a point size of zero or less, so 0 or -12 becomes 1.
            f->font.setPointSize(std::clamp(toInt(v), 1, 500));
            emit f->changed();
        });
    readWrite<ScriptFont>(
        font, QStringLiteral("property Color: TColor"), [](ScriptFont *f) { return Value(f->color); },
        [](ScriptFont *f, const Value &v) {
            // QFont has no colour, so it is kept beside the font. TextOut reads it from here.
            f->color = v.toInt();
            emit f->changed();
        });
    readWrite<ScriptFont>(
        font, QStringLiteral("property Style: TFontStyles"),
        [](ScriptFont *f) {
            // One bit per style in the order of TFontStyle: bold and underline together give 1 + 4
            // = 5. The setter decodes the same bits.
            std::uint64_t bits = 0;
            bits |= f->font.bold() ? 1u : 0u;
            bits |= f->font.italic() ? 2u : 0u;
            bits |= f->font.underline() ? 4u : 0u;
            bits |= f->font.strikeOut() ? 8u : 0u;
            return Value::fromSetBits(bits);
        },
        [](ScriptFont *f, const Value &v) {
            // The assigned set replaces the old one completely: a style missing from it is
            // switched off, and an empty set clears all four. One signal is sent after the last
            // change, not one per style.
            const std::uint64_t bits = v.setBits();
            f->font.setBold(bits & 1u);
            f->font.setItalic(bits & 2u);
            f->font.setUnderline(bits & 4u);
            f->font.setStrikeOut(bits & 8u);
            emit f->changed();
        });
    method<ScriptFont>(
        font, QStringLiteral("procedure Assign(Source: TPersistent)"), [](ScriptFont *f, CallContext &ctx) {
            // The values are copied into the existing object, so whoever holds this font keeps a
            // valid reference and learns of the change by the one signal. A null source leaves the
            // font as it was.
            if (auto *source = argObject<ScriptFont>(ctx, 0)) {
                f->font = source->font;
                f->color = source->color;
                emit f->changed();
            }
        });

    ClassImport &pen = env.addClass(QStringLiteral("TPen"), QStringLiteral("TGraphicsObject"));
    pen.addConstructor(QStringLiteral("constructor Create"), [](CallContext &ctx) -> void * {
        requireWindows();
        return adoptVisual(ctx, new ScriptPen, nullptr);
    });
    pen.setDestructor(destroyVisual);
    // Unlike the font's setters, those of the pen and the brush send no signal, so a new value by
    // itself does not redraw what is already on the canvas.
    readWrite<ScriptPen>(
        pen, QStringLiteral("property Color: TColor"), [](ScriptPen *p) { return Value(p->color); },
        [](ScriptPen *p, const Value &v) { p->color = v.toInt(); });
    // Zero and negative widths become 1, and the upper limit is 1000.
    readWrite<ScriptPen>(
        pen, QStringLiteral("property Width: Integer"), [](ScriptPen *p) { return Value(p->width); },
        [](ScriptPen *p, const Value &v) { p->width = std::clamp(toInt(v), 1, 1000); });
    readWrite<ScriptPen>(
        pen, QStringLiteral("property Style: TPenStyle"), [](ScriptPen *p) { return Value(p->style); },
        [](ScriptPen *p, const Value &v) { p->style = toInt(v); });

    ClassImport &brush = env.addClass(QStringLiteral("TBrush"), QStringLiteral("TGraphicsObject"));
    brush.addConstructor(QStringLiteral("constructor Create"), [](CallContext &ctx) -> void * {
        requireWindows();
        return adoptVisual(ctx, new ScriptBrush, nullptr);
    });
    brush.setDestructor(destroyVisual);
    readWrite<ScriptBrush>(
        brush, QStringLiteral("property Color: TColor"), [](ScriptBrush *b) { return Value(b->color); },
        [](ScriptBrush *b, const Value &v) { b->color = v.toInt(); });
    readWrite<ScriptBrush>(
        brush, QStringLiteral("property Style: TBrushStyle"), [](ScriptBrush *b) { return Value(b->style); },
        [](ScriptBrush *b, const Value &v) { b->style = toInt(v); });

    ClassImport &canvas = env.addClass(QStringLiteral("TCanvas"), QStringLiteral("TPersistent"));
    const ClassImport *fontClass = &font;
    const ClassImport *penClass = &pen;
    const ClassImport *brushClass = &brush;
    // Font, Pen and Brush are read-only as references: a script changes the canvas's own object
    // through its properties and cannot put another in its place.
    readOnly<ScriptCanvas>(canvas, QStringLiteral("property Font: TFont"),
        [fontClass](ScriptCanvas *c) { return hostObject(c->font, fontClass); });
    readOnly<ScriptCanvas>(canvas, QStringLiteral("property Pen: TPen"),
        [penClass](ScriptCanvas *c) { return hostObject(c->pen, penClass); });
    readOnly<ScriptCanvas>(canvas, QStringLiteral("property Brush: TBrush"),
        [brushClass](ScriptCanvas *c) { return hostObject(c->brush, brushClass); });
    // Draws nothing; it sets the point from which the next LineTo starts.
    method<ScriptCanvas>(canvas, QStringLiteral("procedure MoveTo(X, Y: Integer)"),
        [](ScriptCanvas *c, CallContext &ctx) { c->penPos = QPoint(toInt(ctx.arg(0)), toInt(ctx.arg(1))); });
    method<ScriptCanvas>(
        canvas, QStringLiteral("procedure LineTo(X, Y: Integer)"), [](ScriptCanvas *c, CallContext &ctx) {
            const QPoint to(toInt(ctx.arg(0)), toInt(ctx.arg(1)));
            const QPoint from = c->penPos;
            c->paint([&](QPainter &p) { p.drawLine(from, to); });
            // The end point becomes the next start, so MoveTo(0, 0), LineTo(10, 0), LineTo(10, 5)
            // draws two joined lines.
            c->penPos = to;
        });
    // Accepts the corners in either order. X from 30 to 10 and Y from 5 to 15 gives a rectangle
    // from (10, 5) to (29, 14), 20 wide and 10 high. Equal X or Y values give an empty rectangle.
    auto box = [](CallContext &ctx) {
        const int x1 = toInt(ctx.arg(0)), y1 = toInt(ctx.arg(1)), x2 = toInt(ctx.arg(2)), y2 = toInt(ctx.arg(3));
        // The right and bottom edges are outside, as the platform draws them.
        return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    };
    method<ScriptCanvas>(canvas, QStringLiteral("procedure Rectangle(X1, Y1, X2, Y2: Integer)"),
        [box](ScriptCanvas *c, CallContext &ctx) {
            const QRect r = box(ctx);
            c->paint([&](QPainter &p) {
                // The fill covers the full box. The brush is then switched off so that drawRect()
                // adds just the outline.
                p.fillRect(r, p.brush());
                p.setBrush(Qt::NoBrush);
                // With a pen one pixel wide, drawRect() covers one pixel more than the given width
                // and height. A box of 20 by 10 is therefore passed as 19 by 9, which keeps the
                // right and bottom lines inside it.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            });
        });
    method<ScriptCanvas>(canvas, QStringLiteral("procedure FillRect(X1, Y1, X2, Y2: Integer)"),
        [box](ScriptCanvas *c, CallContext &ctx) {
            const QRect r = box(ctx);
            c->paint([&](QPainter &p) { p.fillRect(r, p.brush()); });
        });
    method<ScriptCanvas>(
        canvas, QStringLiteral("procedure Ellipse(X1, Y1, X2, Y2: Integer)"), [box](ScriptCanvas *c, CallContext &ctx) {
            const QRect r = box(ctx);
            // Reduced by one pixel for the same reason as the outline in Rectangle. The brush
            // stays on here, so one call both fills and outlines.
            c->paint([&](QPainter &p) { p.drawEllipse(r.adjusted(0, 0, -1, -1)); });
        });
    method<ScriptCanvas>(canvas, QStringLiteral("procedure TextOut(X, Y: Integer; const Text: string)"),
        [](ScriptCanvas *c, CallContext &ctx) {
            const QPoint at(toInt(ctx.arg(0)), toInt(ctx.arg(1)));
            const QString text = ctx.arg(2).toString();
            c->paint([&](QPainter &p) {
                const QFontMetrics m(p.font());
                // The text cell runs from the given point, its top left corner, over the advance
                // width of the text and one line height.
                const QRect r(at, QSize(m.horizontalAdvance(text), m.height()));
                // Style 0 is bsSolid. With another style no background is painted and the picture
                // shows through between the letters.
                if (c->brush->style == 0)
                    p.fillRect(r, p.brush());
                // QPainter draws text with its pen, so the font's colour has to replace the pen
                // colour for this call.
                p.setPen(toQColor(c->font->color));
                p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
            });
        });
    // Measured from the canvas's font without opening a painter. It is the advance width, so a
    // following text can be placed at X + TextWidth.
    method<ScriptCanvas>(canvas, QStringLiteral("function TextWidth(const Text: string): Integer"),
        [](ScriptCanvas *c, CallContext &ctx) {
            ctx.setResult(Value(QFontMetrics(c->font->font).horizontalAdvance(ctx.arg(0).toString())));
        });
    method<ScriptCanvas>(canvas, QStringLiteral("function TextHeight(const Text: string): Integer"),
        [](ScriptCanvas *c, CallContext &ctx) { ctx.setResult(Value(QFontMetrics(c->font->font).height())); });
    canvas.addProperty(QStringLiteral("property Pixels[X, Y: Integer]: TColor"), guarded([](CallContext &ctx) {
        ScriptCanvas *c = selfOf<ScriptCanvas>(ctx);
        const QPoint at(toInt(ctx.arg(0)), toInt(ctx.arg(1)));
        // Outside the picture (or a widget's canvas): -1, as the platform answers.
        ctx.setResult(
            Value(c->image && c->image->rect().contains(at) ? fromQColor(c->image->pixelColor(at)) : std::int64_t(-1)));
    }),
        guarded([](CallContext &ctx) {
            ScriptCanvas *c = selfOf<ScriptCanvas>(ctx);
            const QPoint at(toInt(ctx.arg(0)), toInt(ctx.arg(1)));
            // A position outside the image is ignored, as is a write to a canvas without an image;
            // neither raises an error.
            if (c->image && c->image->rect().contains(at)) {
                c->image->setPixelColor(at, toQColor(ctx.arg(2).toInt()));
                // The pixel is written straight into the image and not through paint(), so the
                // change callback, which may be unset, has to be called here.
                if (c->changed)
                    c->changed();
            }
        }));

    // The members cast the script's object to ScriptBitmap, so a class derived from TGraphic must
    // have a ScriptBitmap behind it.
    ClassImport &graphic = env.addClass(QStringLiteral("TGraphic"), QStringLiteral("TPersistent"));
    // Width and Height each pass the other dimension on unchanged, so setting both resizes the
    // bitmap twice.
    readWrite<ScriptBitmap>(
        graphic, QStringLiteral("property Width: Integer"), [](ScriptBitmap *b) { return Value(b->size.width()); },
        [](ScriptBitmap *b, const Value &v) { b->resize(toInt(v), b->size.height()); });
    readWrite<ScriptBitmap>(
        graphic, QStringLiteral("property Height: Integer"), [](ScriptBitmap *b) { return Value(b->size.height()); },
        [](ScriptBitmap *b, const Value &v) { b->resize(b->size.width(), toInt(v)); });
    method<ScriptBitmap>(graphic, QStringLiteral("procedure LoadFromFile(const FileName: string)"),
        [](ScriptBitmap *b, CallContext &ctx) {
            // If loading throws, the old image and size remain. The size has to be updated with
            // the image because Width and Height read it, and the signal comes last, when both
            // agree.
            b->image = loadImage(ctx.arg(0).toString());
            b->size = b->image.size();
            emit b->changed();
        });
    method<ScriptBitmap>(graphic, QStringLiteral("procedure SaveToFile(const FileName: string)"),
        [](ScriptBitmap *b, CallContext &ctx) { saveImage(b->image, ctx.arg(0).toString()); });

    ClassImport &bitmap = env.addClass(QStringLiteral("TBitmap"), QStringLiteral("TGraphic"));
    bitmap.addConstructor(QStringLiteral("constructor Create"), [](CallContext &ctx) -> void * {
        requireWindows();
        return adoptVisual(ctx, new ScriptBitmap, nullptr);
    });
    bitmap.setDestructor(destroyVisual);
    // Scripts draw into a bitmap through this canvas, whose class entry was registered above.
    const ClassImport *canvasClass = &canvas;
    readOnly<ScriptBitmap>(bitmap, QStringLiteral("property Canvas: TCanvas"),
        [canvasClass](ScriptBitmap *b) { return hostObject(b->canvas, canvasClass); });

    ClassImport &picture = env.addClass(QStringLiteral("TPicture"), QStringLiteral("TPersistent"));
    const ClassImport *bitmapClass = &bitmap;
    readOnly<ScriptPicture>(picture, QStringLiteral("property Bitmap: TBitmap"),
        [bitmapClass](ScriptPicture *p) { return hostObject(p->bitmap, bitmapClass); });
    method<ScriptPicture>(picture, QStringLiteral("procedure LoadFromFile(const FileName: string)"),
        [](ScriptPicture *p, CallContext &ctx) {
            // The image is replaced inside the existing bitmap object, so a reference the script
            // took from Picture.Bitmap stays valid and shows the new image.
            p->bitmap->image = loadImage(ctx.arg(0).toString());
            p->bitmap->size = p->bitmap->image.size();
            emit p->bitmap->changed();
        });
    method<ScriptPicture>(picture, QStringLiteral("procedure SaveToFile(const FileName: string)"),
        [](ScriptPicture *p, CallContext &ctx) { saveImage(p->bitmap->image, ctx.arg(0).toString()); });

    // Added after the rest of TCanvas because its signature names TGraphic, which is registered
    // later than the canvas class.
    method<ScriptCanvas>(canvas, QStringLiteral("procedure Draw(X, Y: Integer; Graphic: TGraphic)"),
        [](ScriptCanvas *c, CallContext &ctx) {
            auto *b = argObject<ScriptBitmap>(ctx, 2);
            // A null graphic draws nothing and raises no error.
            if (!b)
                return;
            // The copy is cheap, since QImage shares its pixels until one side is written to. It
            // also holds the source steady when a bitmap is drawn onto its own canvas.
            const QImage img = b->image;
            const QPoint at(toInt(ctx.arg(0)), toInt(ctx.arg(1)));
            c->paint([&](QPainter &p) { p.drawImage(at, img); });
        });
}

} // namespace talvo::scriptui
