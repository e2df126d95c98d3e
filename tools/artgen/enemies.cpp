// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The enemies are one family of floating eye-orbs; the larger, the spikier and angrier.
#include "artsets.h"
#include "enemykinds.h"
#include "paintkit.h"

#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {
    // Everything that sets one enemy apart from the others. The styles below fill it by position,
    // so the order of the fields matters.
    struct OrbStyle {
        int side;
        QColor light;
        QColor mid;
        QColor deep;
        QColor glow;
        QColor iris;
        int spikes;
        // How far the spikes stand out past the body, as a fraction of the sprite side. Added to
        // BodyRadius it has to stay under 0.5: the big orb reaches 0.475, and half the outline
        // adds another 0.011.
        qreal spikeLength;
        // A share of the body radius, not of the sprite side.
        qreal eyeScale;
        bool angryLid;
        bool slitPupil;
        // Zero means no mouth at all; more than two also selects the wider, deeper mouth.
        int teeth;
        // The file name without its ending; writeEnemies adds the ending and the mark for the
        // struck sprite.
        const char *name;
    };

    // Fractions of the sprite side.
    constexpr qreal BodyRadius = 0.33;
    // This one is an angle in radians, half the width of a spike's foot. Thirteen spikes stand
    // 0.483 apart and each foot takes 0.4, so they just fit side by side; from sixteen on the feet
    // would overlap.
    constexpr qreal SpikeHalfAngle = 0.2;
    constexpr qreal GlowRadius = 0.5;
    constexpr qreal OutlineRatio = 0.022;
    constexpr int SpotCount = 5;
    // How far towards white the struck sprite goes.
    constexpr qreal HitPaleness = 0.55;

    const QColor Sclera(255, 252, 236);
    const QColor ScleraShade(214, 196, 170);
    const QColor Pupil(16, 6, 18);
    const QColor Tooth(255, 250, 238);
    const QColor Mouth(40, 4, 16);

    // The side comes from the enemyKinds table, so a change of size there carries over to the
    // painted sprite. All other lengths follow from it.
    const OrbStyle SmallOrb { enemyKinds[SmallEnemy].size, QColor(190, 255, 236), QColor(40, 196, 170),
        QColor(8, 84, 92), QColor(70, 255, 210, 120), QColor(255, 70, 120), 6, 0.13, 0.6, false, false, 0,
        "EnemySmall" };
    const OrbStyle MediumOrb { enemyKinds[MediumEnemy].size, QColor(236, 200, 255), QColor(150, 80, 226),
        QColor(52, 18, 108), QColor(180, 110, 255, 120), QColor(255, 206, 50), 9, 0.14, 0.5, true, false, 2,
        "EnemyMedium" };
    const OrbStyle BigOrb { enemyKinds[BigEnemy].size, QColor(255, 186, 170), QColor(222, 44, 70), QColor(84, 6, 34),
        QColor(255, 60, 90, 130), QColor(255, 224, 60), 13, 0.145, 0.48, true, true, 7, "EnemyBig" };

    // Paints a ring of curved thorns. They start at 92% of the body radius, so paintBody has to
    // come afterwards to cover their feet.
    void paintSpikes(QPainter &p, qreal s, const OrbStyle &st)
    {
        const QPointF centre(s / 2, s / 2);
        const qreal root = s * BodyRadius * 0.92;
        const qreal tip = s * (BodyRadius + st.spikeLength);
        QRadialGradient shade(centre, tip);
        // Places the mid colour right at the body's edge, so the whole visible spike runs from mid
        // to deep. For the small orb the stop is 0.33 / 0.46, about 0.72.
        shade.setColorAt(BodyRadius / (BodyRadius + st.spikeLength), st.mid);
        shade.setColorAt(1, st.deep);
        p.setPen(QPen(st.deep.darker(140), s * OutlineRatio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(shade);
        for (int i = 0; i < st.spikes; ++i) {
            // The quarter turn back makes the first spike point straight up, since y grows
            // downwards.
            const qreal angle = 2 * M_PI * i / st.spikes - M_PI / 2;
            const auto polar = [&](qreal a, qreal r) { return centre + QPointF(std::cos(a), std::sin(a)) * r; };
            QPainterPath spike(polar(angle - SpikeHalfAngle, root));
            // The control points lie closer to the spike's axis than a straight side would, so
            // both sides curve inwards to a sharp tip.
            spike.quadTo(polar(angle - SpikeHalfAngle * 0.3, (root + tip) / 2), polar(angle, tip));
            spike.quadTo(polar(angle + SpikeHalfAngle * 0.3, (root + tip) / 2), polar(angle + SpikeHalfAngle, root));
            spike.closeSubpath();
            p.drawPath(spike);
        }
    }

    void paintBody(QPainter &p, qreal s, const OrbStyle &st)
    {
        const QPointF centre(s / 2, s / 2);
        const qreal r = s * BodyRadius;
        QRadialGradient shade(centre, r, centre + QPointF(-r * 0.4, -r * 0.45));
        shade.setColorAt(0, st.light);
        shade.setColorAt(0.5, st.mid);
        shade.setColorAt(1, st.deep);
        p.setPen(QPen(st.deep.darker(150), s * OutlineRatio));
        p.setBrush(shade);
        p.drawEllipse(centre, r, r);

        // Seeding with the sprite side keeps the spots the same from run to run and gives each
        // size its own pattern. Changing a size therefore also moves the spots.
        QRandomGenerator rng(st.side);
        p.setPen(Qt::NoPen);
        p.setBrush(faded(st.deep, 90));
        for (int i = 0; i < SpotCount; ++i) {
            const qreal angle = uniform(rng, 0, 2 * M_PI);
            // The farthest and largest spot ends at 0.82 + 0.11 = 0.93 of the radius, so none
            // sticks out of the body.
            const qreal distance = r * uniform(rng, 0.62, 0.82);
            const qreal size = r * uniform(rng, 0.06, 0.11);
            p.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * distance, size, size);
        }

        // Glow light reflected at the lower right, opposite the highlight. The gradient reaches
        // beyond the body, but filling only the body's ellipse keeps it from spilling out.
        QRadialGradient rim(centre + QPointF(r * 0.5, r * 0.55), r * 0.7);
        rim.setColorAt(0, faded(st.glow, 120));
        rim.setColorAt(1, faded(st.glow, 0));
        p.setBrush(rim);
        p.drawEllipse(centre, r, r);
        softGlow(p, centre + QPointF(-r * 0.45, -r * 0.55), r * 0.32, r * 0.2, faded(Qt::white, 150));
    }

    void paintOrbEye(QPainter &p, qreal s, const OrbStyle &st)
    {
        const qreal r = s * BodyRadius;
        const QPointF eye(s / 2 - r * 0.05, s / 2 - r * 0.08);
        const qreal er = r * st.eyeScale;
        QRadialGradient white(eye, er, eye + QPointF(-er * 0.3, -er * 0.35));
        white.setColorAt(0.6, Sclera);
        white.setColorAt(1, ScleraShade);

        // The iris is shifted left, so the orb looks that way. Its far edge lies at 0.28 + 0.58 =
        // 0.86 of the eye's radius and stays within the white.
        const QPointF irisCentre = eye + QPointF(-er * 0.28, er * 0.05);
        const qreal ir = er * 0.58;
        QRadialGradient iris(irisCentre, ir);
        iris.setColorAt(0, st.iris.lighter(150));
        iris.setColorAt(0.7, st.iris);
        iris.setColorAt(1, st.iris.darker(180));
        const QSizeF pupil = st.slitPupil ? QSizeF(ir * 0.22, ir * 0.8) : QSizeF(ir * 0.45, ir * 0.45);
        // The values go by position: eyeball, its fill and outline, then iris, pupil and
        // highlight.
        paintEye(p,
            { eye, QSizeF(er, er), white, QPen(st.deep.darker(160), s * OutlineRatio), irisCentre, QSizeF(ir, ir), iris,
                pupil, Pupil, irisCentre + QPointF(-ir * 0.35, -ir * 0.4), ir * 0.22, faded(Qt::white, 230) });

        // The lid's lower edge sags to about 0.43 eye radii above the eye's centre and slants down
        // to the right, cutting off the top of the eye for the scowl.
        if (st.angryLid) {
            QPainterPath lid(eye + QPointF(-er * 1.15, -er * 0.55));
            lid.quadTo(eye + QPointF(0, -er * 1.5), eye + QPointF(er * 1.15, -er * 0.05));
            lid.quadTo(eye + QPointF(0, -er * 0.55), eye + QPointF(-er * 1.15, -er * 0.55));
            p.setBrush(st.deep);
            p.setPen(QPen(st.deep.darker(160), s * OutlineRatio));
            p.drawPath(lid);
        }
    }

    void paintMouth(QPainter &p, qreal s, const OrbStyle &st)
    {
        if (st.teeth == 0)
            return;
        const qreal r = s * BodyRadius;
        const QPointF centre(s / 2 - r * 0.05, s / 2 + r * 0.6);
        const qreal halfWidth = r * (st.teeth > 2 ? 0.55 : 0.35);
        const qreal depth = r * (st.teeth > 2 ? 0.22 : 0.14);
        // Two curves between the same corners form a crescent. In the middle the upper lip lies at
        // 0 and the lower at 0.7 of depth, so the opening closes to a point at each corner.
        QPainterPath mouth(centre + QPointF(-halfWidth, -depth * 0.4));
        mouth.quadTo(centre + QPointF(0, depth * 0.4), centre + QPointF(halfWidth, -depth * 0.4));
        mouth.quadTo(centre + QPointF(0, depth * 1.8), centre + QPointF(-halfWidth, -depth * 0.4));
        p.setPen(QPen(st.deep.darker(160), s * OutlineRatio * 0.8));
        p.setBrush(Mouth);
        p.drawPath(mouth);
        p.setPen(Qt::NoPen);
        p.setBrush(Tooth);
        // Dividing by one more than the count keeps the teeth off the corners: seven teeth are
        // centred from -0.75 to 0.75 of the half width, two at a third to each side.
        const qreal toothWidth = 2 * halfWidth / (st.teeth + 1);
        for (int i = 0; i < st.teeth; ++i) {
            const qreal x = -halfWidth + toothWidth * (i + 1);
            // Follows the upper lip's curve, so each tooth hangs from it: 0 in the middle and -0.4
            // of depth at the corners. The tooth's base starts slightly above that line to leave
            // no gap.
            const qreal lip = -depth * 0.4 + depth * 0.8 * (1 - std::pow(x / halfWidth, 2)) * 0.5;
            QPainterPath tooth(centre + QPointF(x - toothWidth * 0.4, lip - depth * 0.1));
            tooth.lineTo(centre + QPointF(x, lip + depth * 0.75));
            tooth.lineTo(centre + QPointF(x + toothWidth * 0.4, lip - depth * 0.1));
            tooth.closeSubpath();
            p.drawPath(tooth);
        }
    }

    // Paints from back to front: the body hides the feet of the spikes, and the eye and mouth lie
    // on the body.
    QImage paintOrb(const OrbStyle &st)
    {
        return renderSmooth(QSize(st.side, st.side), [&st](QPainter &p) {
            const qreal s = st.side;
            softGlow(p, QPointF(s / 2, s / 2), s * GlowRadius, s * GlowRadius, st.glow);
            paintSpikes(p, s, st);
            paintBody(p, s, st);
            paintOrbEye(p, s, st);
            paintMouth(p, s, st);
        });
    }
} // namespace

bool writeEnemies(const QDir &imageDir)
{
    bool ok = true;
    for (const OrbStyle *style : { &SmallOrb, &MediumOrb, &BigOrb }) {
        // Both sprites come from this one painting, so the struck one matches the normal one in
        // shape and position. The small orb gives EnemySmall.png and EnemySmallHit.png.
        const QImage normal = paintOrb(*style);
        const QString name = QString::fromLatin1(style->name);
        ok = saveTransparent(normal, imageDir.filePath(name + QStringLiteral(".png"))) && ok;
        ok = saveTransparent(paled(normal, HitPaleness), imageDir.filePath(name + QStringLiteral("Hit.png"))) && ok;
    }
    return ok;
}

} // namespace art
