#pragma once

#include <QString>

#include "ecommerce/YlosRecord.h"

// The shop's product pictures (IMAGENES): one row per product code and size,
// the picture file's bytes in CONTENIDO. Read only by the program.
namespace talvo::ecommerce {

class TYlosImagenes final : public TYlosRecord {
public:
    TYlosImagenes();
    // Prepares the lookup by code and size without running it.
    void OpenForUpdate();
    // The picture of the code in the size ("thumb", "normal", "large"); true
    // when the shop has one. Before OpenForUpdate it raises
    // "TYlosImagenes - No esta en modo Update".
    bool LocateForUpdate(const QString &codimg, const QString &tipo);
};

// The size of a picture by the tag of the size chosen: 0 "thumb",
// 2 "large", any other "normal".
QString YlosPictureSize(int tag);

} // namespace talvo::ecommerce
