// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "heroes.h"

#include "artsets.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {
    // The painters below use fixed coordinates laid out for these canvases, with every hero facing
    // right. A change here crops or shifts the art unless the coordinates change too.
    constexpr QSize SmallHeroSize(100, 47);
    constexpr QSize FinalHeroSize(150, 50);
    constexpr qreal OutlineWidth = 0.9;

    // Sorla: a round, rosy love-bird.
    const QColor SorlaGlow(255, 130, 190, 110);
    const QColor SorlaLight(255, 244, 250);
    const QColor SorlaMid(255, 150, 196);
    const QColor SorlaDeep(214, 76, 140);
    const QColor SorlaInk(150, 40, 96);
    const QColor SorlaTail(200, 160, 255);
    const QColor SorlaWingTip(255, 176, 214);
    const QColor SorlaBeak(255, 196, 130);
    const QColor SorlaBeakShade(240, 130, 80);
    const QColor SorlaHeart(255, 70, 140);
    const QColor SorlaBlush(255, 96, 150, 150);
    const QColor EyeWhite(255, 255, 255);
    const QColor EyeDark(50, 16, 44);

    // Kestra: a sleek steel-blue falcon crackling with storm light.
    const QColor KestraGlow(90, 180, 255, 100);
    const QColor KestraLight(170, 215, 255);
    const QColor KestraMid(58, 112, 200);
    const QColor KestraDeep(22, 46, 110);
    const QColor KestraInk(10, 22, 58);
    const QColor KestraBelly(220, 236, 255);
    const QColor KestraBeak(255, 210, 64);
    const QColor KestraBeakTip(60, 64, 80);
    const QColor KestraEye(255, 226, 70);
    const QColor KestraSpark(120, 230, 255, 230);
    const QColor KestraSparkCore(255, 255, 255);
    // Fixed so that the storm arcs come out the same on each run.
    constexpr quint32 KestraSeed = 0x4b45u;

    // Ombrel: a bat-winged shadow with cold glowing eyes and a smoky tail.
    const QColor OmbrelAura(130, 70, 255, 120);
    const QColor OmbrelLight(84, 52, 140);
    const QColor OmbrelMid(34, 20, 64);
    const QColor OmbrelDeep(10, 6, 22);
    const QColor OmbrelRim(196, 160, 255, 220);
    const QColor OmbrelSmoke(60, 30, 110, 210);
    const QColor OmbrelBone(120, 84, 190, 170);
    const QColor OmbrelEye(130, 255, 255);
    const QColor OmbrelEyeGlow(80, 230, 255, 170);
    // Fixed so that the smoke and embers come out the same on each run.
    constexpr quint32 OmbrelSeed = 0x4f4du;
    constexpr int OmbrelWisps = 5;
    constexpr int OmbrelEmbers = 7;

    // Aurelle: a haloed sun-bird trailing flame-gold plumes.
    const QColor AurelleGlow(255, 200, 80, 130);
    const QColor AurelleWhite(255, 252, 236);
    const QColor AurelleGold(255, 212, 100);
    const QColor AurelleAmber(232, 150, 40);
    const QColor AurelleInk(150, 82, 16);
    const QColor AurelleFlame(255, 110, 30);
    const QColor AurelleHalo(255, 244, 170);
    const QColor AurelleEye(90, 40, 10);
    // An odd count leaves one plume in the middle, the longest, with pairs fanning out above and
    // below it.
    constexpr int AurellePlumes = 5;

    // Round joins keep the sharp feather tips from growing long mitred points beyond the shape.
    QPen outline(const QColor &colour, qreal width = OutlineWidth)
    {
        return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }

    // Shades a rounded body: light at the focal point, mid a little past halfway, deep at the rim.
    // Moving the focal point off the centre sets the side the light comes from, which is the upper
    // right for the heroes.
    QRadialGradient roundShade(const QPointF &centre, qreal radius, const QPointF &focal, const QColor &light,
        const QColor &mid, const QColor &deep)
    {
        QRadialGradient g(centre, radius, focal);
        g.setColorAt(0, light);
        g.setColorAt(0.55, mid);
        g.setColorAt(1, deep);
        return g;
    }

    // A round, bright cartoon eye looking ahead.
    Eye roundEye(const QPointF &centre, qreal radius, const QColor &iris)
    {
        // The iris sits ahead of the centre and its front edge reaches 0.3 + 0.62 = 0.92 of the
        // radius, so a thin line of white remains before it. No pupil size is given; the dark iris
        // colour passed in plays that part.
        return { centre, QSizeF(radius, radius * 1.08), EyeWhite, Qt::NoPen,
            centre + QPointF(radius * 0.3, radius * 0.08), QSizeF(radius * 0.62, radius * 0.7), iris, QSizeF(), {},
            centre + QPointF(radius * 0.5, -radius * 0.3), radius * 0.24, EyeWhite };
    }

    // Turns a half width into the sideways offset featherPath takes, and picks the plume cut in
    // place of the emblem's blade cut.
    QPainterPath plume(const QPointF &root, const QPointF &tip, qreal halfWidth)
    {
        return featherPath(root, tip, featherSide(root, tip, halfWidth), PlumeCut);
    }

    // Paints from back to front: tail, far wing, body and head, face, and last the near wing.
    // Later shapes hide the roots of earlier ones, so moving a block uncovers a joint.
    void paintSorla(QPainter &p)
    {
        softGlow(p, QPointF(54, 24), 47, 22, SorlaGlow);

        // All three plumes grow from (42, 27), a point the body covers later, as its ellipse
        // reaches back to x = 35. They start faint at the tip and take on the body's colour
        // towards the root.
        for (const QPointF &tip : { QPointF(5, 14), QPointF(3, 26), QPointF(8, 37) }) {
            QLinearGradient shade(tip, QPointF(40, 27));
            shade.setColorAt(0, faded(SorlaTail, 150));
            shade.setColorAt(1, SorlaMid);
            p.setPen(outline(faded(SorlaInk, 120), 0.6));
            p.setBrush(shade);
            p.drawPath(plume(QPointF(42, 27), tip, 4.5));
        }

        // The far wing is darker than the near one and its shoulder lies inside the body's
        // ellipse, so once the body is painted it seems to come from behind.
        QPainterPath farWing(QPointF(56, 30));
        farWing.cubicTo(48, 40, 38, 44, 28, 43);
        farWing.cubicTo(36, 38, 40, 34, 44, 30);
        farWing.closeSubpath();
        p.setPen(outline(SorlaInk));
        p.setBrush(SorlaDeep);
        p.drawPath(farWing);

        // Body and head are separate ellipses drawn with the ink pen left over from the far wing.
        // The head goes second, so its outline runs on across the body and marks the round cheek.
        p.setBrush(roundShade(QPointF(58, 25), 24, QPointF(64, 18), SorlaLight, SorlaMid, SorlaDeep));
        p.drawEllipse(QPointF(57, 27), 22, 14);
        p.setBrush(roundShade(QPointF(78, 21), 14, QPointF(82, 15), SorlaLight, SorlaMid, SorlaDeep));
        p.drawEllipse(QPointF(77, 22), 12.5, 12);
        // Without a pen, the pale belly patch has no line around it and reads as part of the body.
        p.setPen(Qt::NoPen);
        p.setBrush(faded(SorlaLight, 170));
        p.drawEllipse(QPointF(63, 33), 12, 5);

        QPainterPath beak(QPointF(88, 19));
        beak.quadTo(95, 19.5, 98, 22.5);
        beak.quadTo(95, 25.5, 88, 26);
        beak.closeSubpath();
        QLinearGradient beakShade(88, 19, 88, 26);
        beakShade.setColorAt(0, SorlaBeak);
        beakShade.setColorAt(1, SorlaBeakShade);
        p.setPen(outline(SorlaBeakShade.darker(140), 0.7));
        p.setBrush(beakShade);
        p.drawPath(beak);

        paintEye(p, roundEye(QPointF(82, 18.5), 3.8, EyeDark));
        p.setBrush(SorlaBlush);
        p.drawEllipse(QPointF(79, 26), 3.4, 2);

        QPainterPath stem(QPointF(74, 10.5));
        stem.quadTo(72, 7, 70, 6.5);
        p.setPen(outline(SorlaInk, 0.8));
        // Drawing an open path also fills it, closing it with a straight line, so the brush has to
        // be off for the stem to stay a mere line.
        p.setBrush(Qt::NoBrush);
        p.drawPath(stem);
        // The heart is centred near the stem's upper end and painted after it, so it covers the
        // place where the two meet.
        QPainterPath crest = heartPath(QPointF(68.5, 5.5), 7);
        QRadialGradient crestShade(QPointF(67, 4), 5);
        crestShade.setColorAt(0, SorlaWingTip);
        crestShade.setColorAt(1, SorlaHeart);
        p.setPen(outline(SorlaInk, 0.6));
        p.setBrush(crestShade);
        p.drawPath(crest);

        // The front edge sweeps from the shoulder back to the tip at (30, 2.5). Four short curves
        // then step forward along the rear edge, one scallop per feather, and closing the path
        // returns to the shoulder.
        QPainterPath wing(QPointF(64, 19));
        wing.cubicTo(60, 7, 46, 1, 30, 2.5);
        wing.quadTo(34, 6, 33, 8);
        wing.quadTo(38, 8.5, 38, 11.5);
        wing.quadTo(44, 11.5, 44, 15.5);
        wing.quadTo(50, 16, 52, 21);
        wing.closeSubpath();
        QLinearGradient wingShade(62, 20, 32, 3);
        wingShade.setColorAt(0, SorlaLight);
        wingShade.setColorAt(1, SorlaWingTip);
        p.setPen(outline(SorlaDeep));
        p.setBrush(wingShade);
        p.drawPath(wing);
        p.setPen(outline(faded(SorlaDeep, 140), 0.6));
        // The veins share a start and a control point and differ only in their ends, so they fan
        // out from the shoulder. The wing's gradient is still the brush, so the sliver filled
        // beneath each open curve matches the wing around it.
        for (const QPointF &end : { QPointF(36, 6), QPointF(42, 10), QPointF(48, 14) }) {
            QPainterPath vein(QPointF(60, 18));
            vein.quadTo(QPointF(52, 10), end);
            p.drawPath(vein);
        }

        sparkle(p, QPointF(22, 8), 2.4, EyeWhite);
        sparkle(p, QPointF(92, 38), 1.8, EyeWhite);
    }

    // Lays a jagged arc along the near wing and three short sparks near the tail and belly. It has
    // to run after the wing is painted, or the wing would cover the arc.
    void paintKestraSparks(QPainter &p)
    {
        // The arc and the sparks draw from this one generator in turn, so changing the number of
        // segments also changes the sparks.
        QRandomGenerator rng(KestraSeed);
        QPainterPath arc(QPointF(64, 15));
        const QPointF tip(17, 0.5);
        constexpr int Segments = 9;
        for (int i = 1; i <= Segments; ++i) {
            // Evenly spaced points on the straight line from shoulder to wing tip: the third of
            // nine lies at about (48.3, 10.2).
            const QPointF at = QPointF(64, 15) + (tip - QPointF(64, 15)) * (qreal(i) / Segments);
            // The steps are about 5.2 units long in x, and the jitter is at most 1.5 either way,
            // so the arc never doubles back. The y range leans upwards, lifting the arc a little
            // off the wing.
            arc.lineTo(at + drawnPoint(rng, { -1.5, 1.5 }, { -2.0, 1.2 }));
        }
        glowStroke(p, arc, KestraSpark, KestraSparkCore, 0.9);
        // Both jumps are measured from the spark's start. The second is at least 5 units to the
        // left and the first at most 4, so every spark keeps trailing backwards.
        for (const QPointF &from : { QPointF(9, 19), QPointF(9, 32), QPointF(58, 40) }) {
            QPainterPath spark(from);
            spark.lineTo(from + drawnPoint(rng, { -4, -2 }, { -3, 3 }));
            spark.lineTo(from + drawnPoint(rng, { -7, -5 }, { -3, 3 }));
            glowStroke(p, spark, KestraSpark, KestraSparkCore, 0.7);
        }
    }

    // Paints from back to front like the other birds, with the lightning last so that it lies over
    // the feathers.
    void paintKestra(QPainter &p)
    {
        softGlow(p, QPointF(52, 24), 48, 22, KestraGlow);

        // The straight runs of the rear edge jump back and forth to form notched flight feathers,
        // where the curved scallops of Sorla give a soft wing.
        QPainterPath farWing(QPointF(62, 28));
        farWing.cubicTo(54, 36, 42, 42, 26, 45);
        farWing.lineTo(32, 40.5);
        farWing.lineTo(30, 40);
        farWing.lineTo(38, 36.5);
        farWing.lineTo(36, 36);
        farWing.lineTo(44, 32);
        farWing.cubicTo(48, 30, 50, 29, 52, 28);
        farWing.closeSubpath();
        QLinearGradient farShade(62, 28, 26, 44);
        farShade.setColorAt(0, KestraMid.darker(125));
        farShade.setColorAt(1, KestraDeep);
        p.setPen(outline(KestraInk));
        p.setBrush(farShade);
        p.drawPath(farWing);

        // Three points with the middle one longest, reaching x = 4.5. The front end runs to x = 28
        // and the body starts at x = 24, so the body covers the joint.
        QPainterPath tail(QPointF(28, 22.5));
        tail.lineTo(7, 16.5);
        tail.lineTo(11, 21.5);
        tail.lineTo(4.5, 25.5);
        tail.lineTo(11, 29.5);
        tail.lineTo(7, 34.5);
        tail.lineTo(28, 29.5);
        tail.closeSubpath();
        // Both ends have the same y, so the colour changes only from front to back.
        QLinearGradient tailShade(28, 0, 5, 0);
        tailShade.setColorAt(0, KestraMid);
        tailShade.setColorAt(1, KestraDeep);
        p.setBrush(tailShade);
        p.drawPath(tail);

        // Torso and head are one closed outline, which leaves no line across the neck.
        QPainterPath body(QPointF(24, 24));
        body.cubicTo(36, 17, 58, 13, 72, 14.5);
        body.cubicTo(78, 10.5, 88, 11.5, 91, 18.5);
        body.lineTo(91, 22);
        body.cubicTo(89, 27, 84, 30, 76, 31);
        body.cubicTo(60, 34, 40, 32, 24, 28.5);
        body.closeSubpath();
        // The shading runs straight down from the crown at 11 to the belly at 33: a light back
        // above a dark underside, which lets the pale chest stand out.
        QLinearGradient bodyShade(0, 11, 0, 33);
        bodyShade.setColorAt(0, KestraLight);
        bodyShade.setColorAt(0.45, KestraMid);
        bodyShade.setColorAt(1, KestraDeep);
        p.setPen(outline(KestraInk));
        p.setBrush(bodyShade);
        p.drawPath(body);
        QPainterPath chest(QPointF(52, 29));
        chest.cubicTo(64, 32.5, 78, 31, 86, 25);
        chest.cubicTo(80, 26, 70, 26, 52, 29);
        // The chest and its markings have no outline; the pen stays off until the beak sets it
        // again.
        p.setPen(Qt::NoPen);
        p.setBrush(faded(KestraBelly, 215));
        p.drawPath(chest);
        p.setBrush(faded(KestraDeep, 160));
        for (const QPointF &spot : { QPointF(66, 29.6), QPointF(72, 29.2), QPointF(78, 27.8), QPointF(60, 30) })
            p.drawEllipse(spot, 0.9, 0.6);

        QPainterPath streak(QPointF(83, 20));
        streak.quadTo(85.5, 24.5, 82, 28);
        streak.quadTo(81, 24, 83, 20);
        p.setBrush(KestraInk);
        p.drawPath(streak);

        // The upper curve drops to the point at (99, 23) and the lower one turns back up inside
        // it, which makes the hook. The point lies one unit from the right edge of the canvas, so
        // there is no room to lengthen it.
        QPainterPath beak(QPointF(89.5, 17.5));
        beak.quadTo(97, 17.5, 99, 23);
        beak.quadTo(96, 22, 93.5, 24);
        beak.lineTo(89.5, 24);
        beak.closeSubpath();
        QLinearGradient beakShade(89, 19, 99, 23);
        beakShade.setColorAt(0, KestraBeak);
        beakShade.setColorAt(0.7, KestraBeak.darker(115));
        beakShade.setColorAt(1, KestraBeakTip);
        p.setPen(outline(KestraInk, 0.7));
        p.setBrush(beakShade);
        p.drawPath(beak);

        // A yellow ball with a dark iris set slightly forward and no separate pupil.
        paintEye(p,
            { QPointF(85.5, 17.8), QSizeF(2.5, 2.3), KestraEye, Qt::NoPen, QPointF(86.1, 17.9), QSizeF(1.3, 1.4),
                KestraInk, QSizeF(), {}, QPointF(86.6, 17.2), 0.5, EyeWhite });
        // The eye's top lies at 15.5 and the middle of the brow at 15, so the stroke just presses
        // on the eye and gives the stern look. The brush is off because the curve is open.
        QPainterPath brow(QPointF(82, 15.5));
        brow.quadTo(85.5, 14, 89, 16.5);
        p.setPen(outline(KestraInk, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(brow);

        // The near wing has the same kind of notched rear edge as the far one, but it is lighter
        // towards the tip and painted over the body.
        QPainterPath wing(QPointF(68, 19));
        wing.cubicTo(60, 8, 44, 2, 18, 1);
        wing.lineTo(28, 5.5);
        wing.lineTo(25, 6.5);
        wing.lineTo(35, 9.5);
        wing.lineTo(32, 11);
        wing.lineTo(42, 13.5);
        wing.lineTo(40, 15.5);
        wing.lineTo(49, 18);
        wing.cubicTo(53, 21, 57, 23, 62, 24);
        wing.closeSubpath();
        QLinearGradient wingShade(64, 20, 22, 2);
        wingShade.setColorAt(0, KestraMid);
        wingShade.setColorAt(1, KestraLight);
        p.setPen(outline(KestraInk));
        p.setBrush(wingShade);
        p.drawPath(wing);
        p.setPen(outline(faded(KestraDeep, 170), 0.6));
        // The quills end at three of the wing's own notch points. If the outline moves, these have
        // to move with it.
        for (const QPointF &end : { QPointF(25, 6.5), QPointF(32, 11), QPointF(40, 15.5) }) {
            QPainterPath quill(QPointF(60, 19));
            quill.quadTo(QPointF(46, 12), end);
            p.drawPath(quill);
        }

        paintKestraSparks(p);
    }

    // Trails wisps and embers behind the body. It runs before the body is painted, so the front
    // ends of the wisps, at x = 44, disappear under it.
    void paintOmbrelSmoke(QPainter &p)
    {
        QRandomGenerator rng(OmbrelSeed);
        for (int i = 0; i < OmbrelWisps; ++i) {
            // The roots lie 3 units apart and the tips 7.5, so the wisps fan out: the roots go
            // from 20 to 32, the tips from 8 to 38, give or take 2.
            const qreal rootY = 20 + i * 3;
            const qreal tipY = 8 + i * 7.5 + uniform(rng, -2, 2);
            // Drawn after tipY from the same generator; swapping the two lines would give a
            // different tail.
            const qreal tipX = uniform(rng, 2, 10);
            QPainterPath wisp(QPointF(44, rootY - 3));
            wisp.cubicTo(32, rootY - 8, 22, tipY + 6, tipX, tipY);
            wisp.cubicTo(20, tipY + 2, 30, rootY + 6, 44, rootY + 3);
            wisp.closeSubpath();
            // The gradient follows the wisp from its random tip to its root, so it fades to
            // nothing at the tip wherever that falls.
            QLinearGradient shade(tipX, tipY, 44, rootY);
            shade.setColorAt(0, faded(OmbrelSmoke, 0));
            shade.setColorAt(1, OmbrelSmoke);
            p.setPen(Qt::NoPen);
            p.setBrush(shade);
            p.drawPath(wisp);
        }
        // The embers have no outline because the pen was switched off in the loop above; only the
        // brush is set here.
        p.setBrush(faded(OmbrelRim, 160));
        for (int i = 0; i < OmbrelEmbers; ++i) {
            // The embers are scattered between x 6 and 36 and y 10 and 40. Some can fall where the
            // near wing is painted later, and are then hidden.
            const QPointF at = drawnPoint(rng, { 6, 36 }, { 10, 40 });
            const qreal r = uniform(rng, 0.5, 1.1);
            p.drawEllipse(at, r, r);
        }
    }

    void paintOmbrel(QPainter &p)
    {
        softGlow(p, QPointF(54, 24), 47, 22, OmbrelAura);
        paintOmbrelSmoke(p);

        QPainterPath farWing(QPointF(60, 29));
        farWing.cubicTo(52, 38, 42, 43, 30, 44);
        farWing.quadTo(36, 39, 36, 37);
        farWing.quadTo(42, 37, 44, 33);
        farWing.quadTo(48, 32, 50, 29);
        farWing.closeSubpath();
        // The rim line is fainter than on the body and near wing, which pushes this wing into the
        // background.
        p.setPen(outline(faded(OmbrelRim, 110), 0.7));
        p.setBrush(OmbrelDeep);
        p.drawPath(farWing);

        // The outline climbs to two pointed ears, at (69, 4) and (82, 5), then curves down to the
        // snout at (95, 24).
        QPainterPath head(QPointF(68, 16));
        head.lineTo(69, 4);
        head.lineTo(75, 13);
        head.lineTo(78, 12.5);
        head.lineTo(82, 5);
        head.lineTo(83, 14.5);
        head.cubicTo(88, 17, 92, 21, 95, 24);
        head.cubicTo(90, 27, 84, 30, 76, 30);
        head.closeSubpath();
        QPainterPath body;
        body.addEllipse(QPointF(58, 26), 20, 11.5);
        // Merging head and body first gives a single rim line around the whole shadow. Drawn one
        // after the other, the bright rim would cut across the neck.
        const QPainterPath shape = body.united(head);
        p.setPen(outline(OmbrelRim, 0.8));
        p.setBrush(roundShade(QPointF(60, 22), 26, QPointF(66, 14), OmbrelLight, OmbrelMid, OmbrelDeep));
        p.drawPath(shape);

        softGlow(p, QPointF(84, 20.5), 8, 6, OmbrelEyeGlow);
        // The eye is drawn around the origin so that the turn pivots on its centre; minus 14
        // degrees lifts its front end. The restore drops the move and the tilt before the fang is
        // drawn in canvas coordinates.
        p.save();
        p.translate(84, 20.5);
        p.rotate(-14);
        p.setPen(Qt::NoPen);
        p.setBrush(OmbrelEye);
        p.drawEllipse(QPointF(0, 0), 3.2, 1.3);
        p.setBrush(EyeWhite);
        p.drawEllipse(QPointF(0.8, -0.2), 1.2, 0.6);
        p.restore();
        QPainterPath fang(QPointF(88, 26));
        fang.lineTo(89, 30);
        fang.lineTo(90.5, 25.5);
        fang.closeSubpath();
        p.setBrush(EyeWhite);
        p.drawPath(fang);

        // Four deep curves along the rear edge hang between the finger bones, as on a bat's wing.
        QPainterPath wing(QPointF(66, 19));
        wing.cubicTo(58, 6, 42, 1, 20, 2.5);
        wing.quadTo(25, 9, 30, 9.5);
        wing.quadTo(33, 15, 40, 14.5);
        wing.quadTo(43, 19.5, 50, 20);
        wing.quadTo(54, 23, 60, 24);
        wing.closeSubpath();
        QLinearGradient wingShade(64, 20, 22, 3);
        wingShade.setColorAt(0, OmbrelMid);
        wingShade.setColorAt(1, OmbrelDeep);
        p.setPen(outline(OmbrelRim, 0.8));
        p.setBrush(wingShade);
        p.drawPath(wing);
        p.setPen(outline(OmbrelBone, 0.6));
        // The bones run from the shoulder to a point by the wing tip and to the ends of the first
        // three scallops, so they have to follow any change to the outline.
        for (const QPointF &end : { QPointF(20.5, 3), QPointF(30, 9.5), QPointF(40, 14.5), QPointF(50, 20) }) {
            QPainterPath bone(QPointF(62, 18));
            bone.quadTo(QPointF(50, 9), end);
            p.drawPath(bone);
        }
    }

    // Laid out for the wider canvas, with the bird in the right half and the left half left to
    // plumes and wings.
    void paintAurelle(QPainter &p)
    {
        softGlow(p, QPointF(80, 25), 72, 24, AurelleGlow);
        softGlow(p, QPointF(112, 25), 26, 14, faded(AurelleWhite, 150));

        for (int i = 0; i < AurellePlumes; ++i) {
            // Counts from -2 to 2 across the five plumes. The middle tip is at (8, 28); the
            // outermost are at (24, 15) and (24, 41), shorter and thinner, with half widths
            // falling from 3.6 to 2.6.
            const qreal spread = (i - (AurellePlumes - 1) / 2.0);
            const QPointF tip(8 + std::fabs(spread) * 8, 28 + spread * 6.5);
            // White heat starts at x = 92, just where the body's rear edge will be, and cools
            // through gold to a faint orange tip. The plume's root, four units further in, is
            // covered by the body.
            QLinearGradient flame(QPointF(92, 27), tip);
            flame.setColorAt(0, AurelleWhite);
            flame.setColorAt(0.4, AurelleGold);
            flame.setColorAt(0.8, AurelleFlame);
            flame.setColorAt(1, faded(AurelleFlame, 60));
            p.setPen(Qt::NoPen);
            p.setBrush(flame);
            p.drawPath(plume(QPointF(96, 28), tip, 3.6 - std::fabs(spread) * 0.5));
        }

        QPainterPath farWing(QPointF(104, 29));
        farWing.cubicTo(94, 38, 80, 44, 62, 46.5);
        farWing.cubicTo(74, 40, 82, 36, 90, 30);
        farWing.closeSubpath();
        QLinearGradient farShade(104, 29, 62, 46);
        farShade.setColorAt(0, AurelleGold);
        farShade.setColorAt(1, AurelleAmber);
        p.setPen(outline(AurelleInk, 0.7));
        p.setBrush(farShade);
        p.drawPath(farWing);

        QPainterPath body;
        body.addEllipse(QPointF(111, 27), 19, 8.8);
        body.addEllipse(QPointF(128, 21.5), 8, 7.5);
        // The two ellipses overlap, and under the default odd-even rule the overlap would count as
        // a hole. With the winding rule it is filled, and simplified() then leaves one outer
        // outline, so no line is drawn through the neck.
        body.setFillRule(Qt::WindingFill);
        p.setBrush(roundShade(QPointF(116, 24), 22, QPointF(124, 18), AurelleWhite, AurelleGold, AurelleAmber));
        p.drawPath(body.simplified());

        QPainterPath beak(QPointF(134.5, 19.5));
        beak.quadTo(142, 20.5, 146, 23);
        beak.quadTo(141, 25, 134.5, 25);
        beak.closeSubpath();
        p.setBrush(AurelleAmber);
        p.drawPath(beak);
        // No white: the small dark eye of a bird of the sun.
        paintEye(p,
            { QPointF(131, 20.5), QSizeF(), {}, Qt::NoPen, QPointF(131, 20.5), QSizeF(1.6, 1.8), AurelleEye, QSizeF(),
                {}, QPointF(131.6, 19.8), 0.6, EyeWhite });

        // Three small crest plumes share a root inside the head and lean backwards. They are
        // painted over the head, so the root remains visible.
        for (const QPointF &tip : { QPointF(116, 11), QPointF(119, 8.5), QPointF(122.5, 9.5) }) {
            p.setBrush(AurelleGold);
            p.drawPath(plume(QPointF(127, 16), tip, 1.6));
        }

        // A flat ellipse reads as a ring seen from the side. Its lower edge lies near y = 11 and
        // the top of the head at 14, so it floats clear; painted after the crest, it passes in
        // front of the feather tips.
        QPainterPath halo;
        halo.addEllipse(QPointF(127, 8.5), 8, 2.6);
        glowStroke(p, halo, faded(AurelleHalo, 230), AurelleWhite, 1.3);

        QPainterPath wing(QPointF(110, 21));
        wing.cubicTo(102, 6, 82, 0, 50, 1.5);
        // Each pair holds a control point and an end point for one scallop of the rear edge. The
        // end points serve again below as the ends of the quills, so outline and quills stay in
        // step.
        const QPointF scallops[][2] = { { QPointF(56, 6.5), QPointF(60, 6.5) },
            { QPointF(64, 10.5), QPointF(69, 10.5) }, { QPointF(73, 14.5), QPointF(78, 14) },
            { QPointF(82, 18), QPointF(88, 18) }, { QPointF(92, 22), QPointF(99, 25) } };
        for (const auto &scallop : scallops)
            wing.quadTo(scallop[0], scallop[1]);
        wing.closeSubpath();
        QLinearGradient wingShade(104, 22, 54, 2);
        wingShade.setColorAt(0, AurelleWhite);
        wingShade.setColorAt(0.5, AurelleGold);
        wingShade.setColorAt(1, AurelleAmber);
        p.setPen(outline(AurelleInk, 0.7));
        p.setBrush(wingShade);
        p.drawPath(wing);
        p.setPen(outline(faded(AurelleInk, 130), 0.55));
        // The control point sinks by 1.5 with each quill, from 9 to 15, as the ends move down and
        // forwards along the wing. This keeps the quills spread apart instead of bunching along
        // one curve.
        qreal quillBend = 9;
        for (const auto &scallop : scallops) {
            QPainterPath quill(QPointF(104, 20));
            quill.quadTo(QPointF(90, quillBend), scallop[1]);
            p.drawPath(quill);
            quillBend += 1.5;
        }
        sparkle(p, QPointF(30, 6), 2.6, AurelleWhite);
        sparkle(p, QPointF(58, 44), 2.0, AurelleWhite);
        sparkle(p, QPointF(143, 40), 1.8, AurelleWhite);
    }
} // namespace

// The canvas each painter's coordinates are laid out for. Only Aurelle needs the wide one, as her
// coordinates run beyond x = 100.
QSize heroSize(Hero hero) { return hero == Hero::Aurelle ? FinalHeroSize : SmallHeroSize; }

// Paints the hero in its own units from the origin, with heroSize as the extent, so a caller can
// place or scale it through the painter's transform. The save and restore keep the pens and
// brushes set on the way from leaking into the caller's painting.
void paintHero(QPainter &p, Hero hero)
{
    p.save();
    // There is no default branch: a new hero needs a case here, or nothing is painted for it.
    switch (hero) {
    case Hero::Sorla:
        paintSorla(p);
        break;
    case Hero::Kestra:
        paintKestra(p);
        break;
    case Hero::Ombrel:
        paintOmbrel(p);
        break;
    case Hero::Aurelle:
        paintAurelle(p);
        break;
    }
    p.restore();
}

bool writeHeroes(const QDir &imageDir)
{
    // Pairs each hero with its file name; a hero left out of this table gets no picture.
    const std::pair<Hero, const char *> heroes[] = { { Hero::Sorla, "Sorla.png" }, { Hero::Kestra, "Kestra.png" },
        { Hero::Ombrel, "Ombrel.png" }, { Hero::Aurelle, "Aurelle.png" } };
    bool ok = true;
    for (const auto &[hero, file] : heroes) {
        // The capture makes a copy under the same name because a structured binding cannot be
        // captured directly before C++20.
        const QImage image = renderSmooth(heroSize(hero), [hero = hero](QPainter &p) { paintHero(p, hero); });
        // The save comes before the check of ok, so one failed file does not keep the others from
        // being written.
        ok = saveTransparent(image, imageDir.filePath(QString::fromLatin1(file))) && ok;
    }
    return ok;
}

} // namespace art
