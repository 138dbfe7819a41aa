// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icons: 128 (the application), 139 (cyan A for VFO A) and 140 (red B for
// VFO B, 32 by 32 on a transparent ground). Run by resources/make_icons.sh, which writes the
// PNGs that resources/orvex3.qrc compiles in; the letters are drawn as strokes, not from a
// font, so the pictures come out the same on any machine.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>

#include <cmath>

namespace {

QImage NewImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QPen LetterPen(const QColor& colour) {
    QPen pen(colour, 4.6);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QImage DrawLetterA() {
    QImage image = NewImage(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(LetterPen(QColor(0, 255, 255)));
    QPainterPath path;
    path.moveTo(5.5, 29);
    path.lineTo(16, 3.5);
    path.lineTo(26.5, 29);
    path.moveTo(9.5, 20);
    path.lineTo(22.5, 20);
    p.drawPath(path);
    return image;
}

QImage DrawLetterB() {
    QImage image = NewImage(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(LetterPen(QColor(255, 0, 0)));
    QPainterPath path;
    path.moveTo(8.5, 3.5);
    path.lineTo(8.5, 28.5);
    path.moveTo(6.2, 3.5);
    path.lineTo(17, 3.5);
    path.arcTo(QRectF(11.5, 3.5, 11, 11.5), 90, -180);
    path.lineTo(8.5, 15);
    path.moveTo(8.5, 15);
    path.lineTo(18, 15);
    path.arcTo(QRectF(12, 15, 13, 13.5), 90, -180);
    path.lineTo(6.2, 28.5);
    p.drawPath(path);
    return image;
}

QImage DrawApplication() {
    QImage image = NewImage(128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The front panel.
    QLinearGradient panel(0, 4, 0, 124);
    panel.setColorAt(0, QColor(0x33, 0x45, 0x63));
    panel.setColorAt(1, QColor(0x14, 0x1c, 0x2b));
    p.setPen(QPen(QColor(0x0b, 0x10, 0x19), 3));
    p.setBrush(panel);
    p.drawRoundedRect(QRectF(5, 12, 118, 104), 16, 16);

    // The display, with a trace of the signal.
    p.setPen(QPen(QColor(0x05, 0x22, 0x24), 2));
    p.setBrush(QColor(0x0b, 0x46, 0x48));
    p.drawRoundedRect(QRectF(16, 22, 96, 30), 6, 6);
    QPainterPath trace;
    for (int x = 0; x <= 84; ++x) {
        const double y =
            37 - 9 * std::sin(x / 84.0 * 2 * M_PI * 2.5) * std::exp(-std::pow((x - 42) / 30.0, 2));
        if (x == 0) {
            trace.moveTo(22 + x, y);
        } else {
            trace.lineTo(22 + x, y);
        }
    }
    p.setPen(QPen(QColor(0, 255, 255), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);

    // The tuning knob with its ticks and its marker.
    const QPointF centre(64, 88);
    p.setPen(QPen(QColor(0xb8, 0xc4, 0xd6), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int tick = 0; tick < 12; ++tick) {
        const double a = tick * M_PI / 6;
        p.drawLine(centre + QPointF(std::cos(a) * 24, std::sin(a) * 24),
                   centre + QPointF(std::cos(a) * 29, std::sin(a) * 29));
    }
    QRadialGradient knob(centre - QPointF(6, 6), 24);
    knob.setColorAt(0, QColor(0xf2, 0xf4, 0xf7));
    knob.setColorAt(1, QColor(0x6b, 0x76, 0x86));
    p.setPen(QPen(QColor(0x20, 0x26, 0x30), 2));
    p.setBrush(knob);
    p.drawEllipse(centre, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(centre + QPointF(-9, -11), 4, 4);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const bool ok = DrawApplication().save(dir + QStringLiteral("/orvex3.png")) &&
                    DrawLetterA().save(dir + QStringLiteral("/vfo_a.png")) &&
                    DrawLetterB().save(dir + QStringLiteral("/vfo_b.png"));
    QTextStream(stderr) << (ok ? "icons written to " : "could not write icons to ") << dir << '\n';
    return ok ? 0 : 1;
}
