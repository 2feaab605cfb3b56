// skin-gen: paints every picture of the default skin and writes them as
// Windows bitmap files into one folder.
//
//   skin-gen OUTPUT_DIR [--png PREVIEW_DIR]
//
// --png also writes each picture as PNG, for looking at them.
#include "tools/skin-gen/BmpWriter.h"
#include "tools/skin-gen/SkinCatalog.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: skin-gen OUTPUT_DIR [--png PREVIEW_DIR]\n");
    return 2;
}

bool MakeDir(const QString& path) {
    if (QDir().mkpath(path)) return true;
    std::fprintf(stderr, "skin-gen: cannot create folder %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Text in the pictures needs the font database, which needs a GUI
    // application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments();
    args.removeFirst();
    QString previewDir;
    const int pngAt = args.indexOf(QStringLiteral("--png"));
    if (pngAt >= 0) {
        if (pngAt + 1 >= args.size()) return Usage();
        previewDir = args.at(pngAt + 1);
        args.remove(pngAt, 2);
    }
    if (args.size() != 1) return Usage();
    const QString outputDir = args.at(0);
    if (!MakeDir(outputDir) || (!previewDir.isEmpty() && !MakeDir(previewDir))) return 1;

    for (const auto& picture : skingen::SkinPictures()) {
        const QImage image = picture.paint();
        QString error;
        if (!skingen::WriteBmp(image, picture.depth, QDir(outputDir).filePath(picture.fileName), &error)) {
            std::fprintf(stderr, "skin-gen: %s\n", qPrintable(error));
            return 1;
        }
        if (!previewDir.isEmpty()) {
            QString png = picture.fileName;
            png.replace(QStringLiteral(".bmp"), QStringLiteral(".png"));
            if (!image.save(QDir(previewDir).filePath(png))) {
                std::fprintf(stderr, "skin-gen: cannot write preview %s\n", qPrintable(png));
                return 1;
            }
        }
    }
    return 0;
}
