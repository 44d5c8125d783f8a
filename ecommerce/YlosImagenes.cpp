/*
 * Looks up one product picture by code and size, and turns a size tag into the name stored in
 * TIPO.
 */
#include "ecommerce/YlosImagenes.h"

namespace talvo::ecommerce {

// CONTENIDO is the one field not marked as required.
TYlosImagenes::TYlosImagenes()
    : TYlosRecord(QStringLiteral("TYlosImagenes"), QStringLiteral("IMAGENES"),
        {
            {QStringLiteral("CODIMG"), TYlosFieldKind::String, 35, true},
            {QStringLiteral("TIPO"), TYlosFieldKind::String, 25, true},
            {QStringLiteral("CONTENIDO"), TYlosFieldKind::Blob, 0, false},
            {QStringLiteral("TS"), TYlosFieldKind::DateTime, 0, true},
        },
        {QStringLiteral("CODIMG"), QStringLiteral("TIPO")})
{
}

void TYlosImagenes::OpenForUpdate()
{
    // The 2 counts the placeholders; LocateForUpdate fills them as code, then size.
    OpenUpdate({QStringLiteral(
                   "SELECT CODIMG, TIPO, CONTENIDO, TS FROM IMAGENES WHERE CODIMG = :PAM_CODIMG AND TIPO = :PAM_TIPO")},
        2);
}

bool TYlosImagenes::LocateForUpdate(const QString &codimg, const QString &tipo)
{
    return LocateUpdate({codimg, tipo});
}

QString YlosPictureSize(int tag)
{
    switch (tag) {
    case 0:
        return QStringLiteral("thumb");
    case 2:
        return QStringLiteral("large");
    default:
        // Tag 1 lands here, and so does a negative or unknown tag, so the result is never empty.
        return QStringLiteral("normal");
    }
}

} // namespace talvo::ecommerce
