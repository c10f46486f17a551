// Draws the sample photos the demo album is made from. They are generated at
// build time so the repository carries no binary pictures.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <array>
#include <cmath>

namespace {

// name becomes the output file name without .jpg; caption is drawn across the bottom of the
// picture.
struct Scene {
    const char *name;
    QColor sky;
    QColor ground;
    QColor sun;
    const char *caption;
};

// Paints a vertical sky-to-ground gradient, a soft sun, three hill layers and the caption; index
// moves the sun and shifts the hills, so scenes that share colours still look different.
QImage drawScene(const Scene &scene, QSize size, int index) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, scene.sky.lighter(130));
    sky.setColorAt(0.6, scene.sky);
    sky.setColorAt(1, scene.ground);
    p.fillRect(image.rect(), sky);

    // The sun moves right with index: at 1600x1200, index 0 puts it at (320, 360) and index 5 at
    // (1280, 360).
    const QPointF sunCentre(size.width() * (0.2 + 0.12 * index), size.height() * 0.3);
    // The radius is a quarter of the height, 300 px at 1200, fading to transparent, so the ellipse
    // reads as a glow rather than a disc.
    QRadialGradient glow(sunCentre, size.height() * 0.25);
    glow.setColorAt(0, scene.sun);
    glow.setColorAt(1, Qt::transparent);
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(sunCentre, size.height() * 0.25, size.height() * 0.25);

    // Rolling hills: a few sine layers, darker towards the front.
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hills;
        // Later layers sit lower and are drawn over the earlier ones: bases at 744, 864 and 984 px
        // for a 1200 px height.
        const double base = size.height() * (0.62 + 0.1 * layer);
        hills.moveTo(0, size.height());
        for (int x = 0; x <= size.width(); x += 8) {
            // Sampled every 8 px, with an amplitude of 4% of the height (48 px); the divisor
            // lengthens the waves from layer to layer and the offsets shift their phase by scene
            // and by layer.
            const double y = base + std::sin((x + index * 97 + layer * 211) / (90.0 + 40 * layer)) *
                                        size.height() * 0.04;
            hills.lineTo(x, y);
        }
        hills.lineTo(size.width(), size.height());
        // darker(110), darker(145) and darker(180), so the front layer is the darkest.
        p.setBrush(scene.ground.darker(110 + 35 * layer));
        p.drawPath(hills);
    }

    QFont font(QStringLiteral("Sans"));
    // 1200 / 14 gives 85 px text, raised 60 px (1200 / 20) above the bottom edge.
    font.setPixelSize(size.height() / 14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(image.rect().adjusted(0, 0, 0, -size.height() / 20),
               Qt::AlignHCenter | Qt::AlignBottom, QString::fromUtf8(scene.caption));
    return image;
}

} // namespace

int main(int argc, char **argv) {
    // A QGuiApplication, not a core one, is needed before fonts can be used to draw text.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: make_samples OUTPUT_DIR\n";
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outDir)) {
        QTextStream(stderr) << "cannot create " << outDir << '\n';
        return 1;
    }
    const std::array<Scene, 6> scenes{{
        {"harbour-morning", QColor(120, 170, 220), QColor(40, 90, 120), QColor(255, 230, 160),
         "Harbour in the morning"},
        {"meadow", QColor(150, 200, 240), QColor(70, 140, 60), QColor(255, 250, 200), "Meadow"},
        {"sunset", QColor(230, 120, 80), QColor(90, 40, 60), QColor(255, 200, 90), "Sunset"},
        {"snowfield", QColor(200, 215, 235), QColor(235, 240, 250), QColor(255, 255, 230),
         "Snowfield"},
        {"desert", QColor(240, 190, 120), QColor(200, 140, 70), QColor(255, 240, 200), "Desert"},
        {"night-lake", QColor(20, 30, 70), QColor(10, 20, 40), QColor(230, 230, 255),
         "Night at the lake"},
    }};
    int index = 0;
    for (const Scene &scene : scenes) {
        const QImage image = drawScene(scene, QSize(1600, 1200), index++);
        const QString path =
            outDir + QLatin1Char('/') + QString::fromUtf8(scene.name) + QStringLiteral(".jpg");
        // JPEG at quality 88; the first failed write ends the run with 1, and files already
        // written stay.
        if (!image.save(path, "JPEG", 88)) {
            QTextStream(stderr) << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
