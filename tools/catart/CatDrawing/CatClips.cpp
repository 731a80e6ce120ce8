/*
 * Describes the cat's animation as data: every clip is a set of named poses plus the order in
 * which they play, and nothing is drawn here. The clip functions take a pose from CatPoses, vary
 * it with small helpers that work on copies, store it through a Builder and append the returned
 * name to the play list. Frame numbers follow the order of the Builder calls, so moving a call
 * renames the stored pictures. Cycles such as idle and walk divide the phase by the frame count
 * and leave out the end value, so the last frame leads into the first without a repeat.
 */
#include "CatClips.h"

#include "CatPacks/CatClipDefaults.h"
#include "CatPainter.h"
#include "CatPoses.h"

#include <cmath>

namespace whiskerly {

namespace {

constexpr qreal kTau = 2 * M_PI;

// Eases in and out, with no speed at either end. Inputs outside 0 to 1 are clamped; 0.3 gives
// 0.216, 0.5 stays 0.5 and 0.85 gives about 0.94.
qreal smooth(qreal t) {
    t = std::clamp<qreal>(t, 0, 1);
    return t * t * (3 - 2 * t);
}

// Collects one clip. Storing a pose and playing it are separate steps: frame and blink return a
// name, and play appends that name as often as the picture should be held, so a hold costs no
// extra drawing.
class Builder {
public:
    explicit Builder(const QString& name) {
        clip_.name = name;
        const auto [fps, loop] = CatClips::rate(name);
        clip_.fps = fps;
        clip_.loop = loop;
    }

    // Numbers are padded to three digits. Ordinary frames and blinks count separately, so a blink
    // leaves no gap in the ordinary numbers.
    QString frame(const CatPose& pose) { return add(QStringLiteral("%1_%2").arg(clip_.name).arg(next_++, 3, 10, QLatin1Char('0')), pose); }
    // Blink frames carry "_blink_" in their names, so a glance cut from the clip skips them.
    QString blink(const CatPose& pose) {
        return add(QStringLiteral("%1_blink_%2").arg(clip_.name).arg(blinks_++, 3, 10, QLatin1Char('0')), pose);
    }
    // The name is not checked against the stored frames, so pass one that frame or blink returned.
    void play(const QString& name, int times = 1) {
        for (int i = 0; i < times; ++i) clip_.play.append(name);
    }
    CatClip done() const { return clip_; }

private:
    QString add(const QString& name, const CatPose& pose) {
        clip_.frames.append({name, pose});
        return name;
    }
    CatClip clip_;
    int next_ = 0;
    int blinks_ = 0;
};

// A wave running down the tail, stronger toward the tip.
CatPose sway(CatPose p, qreal phase, qreal amplitude) {
    // The weight grows from 0.3 at the root to 1 at index 5, so an amplitude of 7 moves the root
    // by 2.1 degrees and the tip by 7. The 0.55 radians of delay per joint make the wave travel.
    for (size_t i = 0; i < p.tailAngles.size(); ++i)
        p.tailAngles[i] += amplitude * (0.3 + 0.7 * qreal(i) / 5) * std::sin(phase - 0.55 * qreal(i));
    return p;
}

CatPose blinked(CatPose p) {
    p.eyeOpen = 0;
    return p;
}

// Moves the body and head but not the paws: bobbing, breathing, crouching.
CatPose shifted(CatPose p, qreal dx, qreal dy, qreal headDy = 0) {
    // The legs are left out on purpose, so planted paws stay where they are. Negative dy lifts,
    // and headDy comes on top of dy for the head alone.
    for (QPointF* q : {&p.hip, &p.mid, &p.chest}) *q += QPointF(dx, dy);
    p.head += QPointF(dx, dy + headDy);
    return p;
}

// Turns the whole cat about a point (a cat held up swings about the hand).
CatPose swung(CatPose p, const QPointF& pivot, qreal degrees) {
    const qreal a = degrees * M_PI / 180;
    auto turn = [&](QPointF& q) {
        const QPointF d = q - pivot;
        q = pivot + QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
    };
    // Points are rotated about the pivot, while pawTilt, roll and the tail angles get the same
    // number of degrees added. Leaving one out would make that part keep its old direction while
    // the cat turns.
    for (QPointF* q : {&p.hip, &p.mid, &p.chest, &p.head}) turn(*q);
    for (auto& leg : p.legs) {
        turn(leg.paw);
        leg.pawTilt += degrees;
    }
    p.roll += degrees;
    for (auto& angle : p.tailAngles) angle += degrees;
    return p;
}

// One tail wave spread over 12 positions, 30 degrees of phase apart. The blink at k = 6 falls
// where the head's yaw is back at the base pose, the ear twitch at k = 9 where it is furthest the
// other way.
CatClip idle() {
    Builder b(QStringLiteral("idle"));
    const CatPose base = CatPoses::stand();
    const int positions = 12;
    for (int k = 0; k < positions; ++k) {
        const qreal ph = kTau * k / positions;
        CatPose p = sway(base, ph, 7);
        p.yaw += 2 * std::sin(ph);
        if (k == 9) p.earTwitch = -14;
        // The blink takes the place of an ordinary frame, so k = 6 is stored as idle_blink_000 and
        // k = 7 as idle_006.
        b.play(k == 6 ? b.blink(blinked(p)) : b.frame(p));
    }
    return b.done();
}

CatClip walk() {
    Builder b(QStringLiteral("walk"));
    const CatPose base = CatPoses::stand();
    // Lateral walk: near hind, near fore, far hind, far fore, a quarter cycle apart.
    const std::array<qreal, 4> offsets{0.25, 0.0, 0.75, 0.5};
    // The horizontal paw positions come from walkPawX, while lift and tilt are worked out below
    // from the offsets above. Both functions hold the same offsets and must change together, or
    // paws would lift while they should be planted. A leg with offset 0.25 lands at phase 0.75,
    // one with offset 0 at phase 0.
    const auto pawX = CatClips::walkPawX();
    for (int k = 0; k < CatClips::walkFrames; ++k) {
        const qreal ph = qreal(k) / CatClips::walkFrames;
        CatPose p = base;
        for (int leg = 0; leg < 4; ++leg) {
            const qreal lp = std::fmod(ph + offsets[leg], 1.0);
            p.legs[leg].paw.setX(pawX[k][leg]);
            // Only a swinging paw leaves the ground. The sine is zero at both ends of the swing,
            // so lift and tilt start and finish without a jump; halfway the paw is 20 units up and
            // tilted by 30 degrees.
            if (lp >= CatClips::walkStance) {
                const qreal s = (lp - CatClips::walkStance) / (1 - CatClips::walkStance);
                p.legs[leg].paw.ry() -= 20 * std::sin(M_PI * s);
                p.legs[leg].pawTilt = 30 * std::sin(M_PI * s);
            }
        }
        // The body rises over each planted leg, twice a cycle; the head lags a little.
        const qreal bob = 3.5 * std::cos(2 * kTau * ph);
        // The head's own offset works partly against the bob, so the head travels about 2.7 units
        // each way while the body travels 3.5.
        p = shifted(p, 0, -bob, 1.5 * std::cos(2 * kTau * ph - 0.8));
        p = sway(p, kTau * ph, 6);
        b.play(b.frame(p));
    }
    return b.done();
}

// Seven drawings fill 29 play steps. Turns and flicks run back through their middle frames, so the
// cat returns to rest without a snap.
CatClip sit() {
    Builder b(QStringLiteral("sit"));
    const CatPose base = CatPoses::sit();
    const QString rest = b.frame(base);
    const QString blink = b.blink(blinked(base));
    // A glance at the viewer: the head turns toward you and tilts.
    CatPose t1 = base;
    t1.yaw = 16;
    CatPose t2 = base;
    t2.yaw = 7;
    t2.roll = -5;
    CatPose t3 = base;
    t3.yaw = 2;
    t3.roll = -10;
    const QString turn1 = b.frame(t1);
    const QString turn2 = b.frame(t2);
    const QString look = b.frame(t3);
    CatPose f1 = base;
    f1.tailAngles[4] -= 20;
    f1.tailAngles[5] -= 30;
    // Builds on the first flick, so the last tail joint ends 55 degrees from rest.
    CatPose f2 = f1;
    f2.tailAngles[5] -= 25;
    const QString flick1 = b.frame(f1);
    const QString flick2 = b.frame(f2);
    b.play(rest, 4);
    b.play(blink);
    b.play(rest, 4);
    b.play(turn1);
    b.play(turn2);
    b.play(look, 8);
    b.play(turn2);
    b.play(turn1);
    b.play(rest, 3);
    b.play(flick1);
    b.play(flick2);
    b.play(flick1);
    b.play(rest, 2);
    return b.done();
}

CatClip groom() {
    Builder b(QStringLiteral("groom"));
    CatPose base = CatPoses::sit();
    base.eyes = CatPose::Eyes::closed;
    base.legs[0].jointForward = -1;
    base.legs[0].pawTilt = -40;
    base.pawOverHead = true;
    // Makes a variant of the prepared sitting pose. It reads base when called, so the changes to
    // base must come first. The last argument is a tail phase picked by hand, which keeps the tail
    // drifting while the paw works.
    auto at = [&](QPointF paw, qreal roll, qreal tongue, qreal ph) {
        CatPose p = sway(base, ph, 5);
        p.legs[0].paw = paw;
        p.roll = roll;
        p.tongue = tongue;
        return p;
    };
    const QString lickA = b.frame(at({370, 318}, 16, 1.0, 0));
    const QString lickB = b.frame(at({368, 308}, 10, 0.35, 1));
    const QString wipe1 = b.frame(at({356, 280}, 20, 0, 2));
    CatPose w2 = at({340, 246}, 26, 0, 3);
    w2.earFlat = 0.35;
    const QString wipe2 = b.frame(w2);
    CatPose w3 = at({326, 222}, 30, 0, 4);
    w3.earFlat = 0.5;
    const QString wipe3 = b.frame(w3);
    // Three double licks, then the paw goes up over the head and back down through the same wipe
    // frames, ending on a lick so that the next round joins on.
    for (int i = 0; i < 3; ++i) {
        b.play(lickA);
        b.play(lickB);
    }
    b.play(wipe1);
    b.play(wipe2);
    b.play(wipe3);
    b.play(wipe2);
    b.play(wipe1);
    b.play(lickB);
    return b.done();
}

// Mostly one still picture: four drawings fill 16 steps. The tail tip curls by 22 and then 40
// degrees and returns the same way, and the ear twitches once near the end.
CatClip sleep() {
    Builder b(QStringLiteral("sleep"));
    const CatPose base = CatPoses::curl();
    const QString still = b.frame(base);
    CatPose t1 = base;
    t1.tailAngles[5] -= 22;
    CatPose t2 = t1;
    t2.tailAngles[5] -= 18;
    t2.tailAngles[4] -= 8;
    CatPose ear = base;
    ear.earTwitch = -16;
    const QString tip1 = b.frame(t1);
    const QString tip2 = b.frame(t2);
    const QString twitch = b.frame(ear);
    b.play(still, 6);
    b.play(tip1);
    b.play(tip2);
    b.play(tip1);
    b.play(still, 4);
    b.play(twitch);
    b.play(still, 2);
    return b.done();
}

// Runs from the curled pose to the standing one: lift the head, yawn, open the eyes, blink, then
// rise. Order matters here, as several poses are copies of the one before with a few fields
// changed.
CatClip wake() {
    Builder b(QStringLiteral("wake"));
    const CatPose curl = CatPoses::curl();
    CatPose up = curl;
    up.head = {330, 340};
    up.roll = -4;
    up.yaw = 22;
    up.pitch = 0;
    CatPose yawn = up;
    yawn.roll = -14;
    yawn.mouth = CatPose::Mouth::open;
    yawn.mouthOpen = 1;
    yawn.earFlat = 0.25;
    CatPose awake = up;
    awake.eyes = CatPose::Eyes::open;
    awake.eyeOpen = 1;
    const CatPose stand = CatPoses::stand();
    b.play(b.frame(curl));
    b.play(b.frame(CatPose::lerp(curl, up, 0.5)));
    b.play(b.frame(up));
    CatPose y1 = CatPose::lerp(up, yawn, 0.5);
    // The mouth shape is a named choice, not a number that can be halfway, so it is set by hand;
    // mouthOpen is what the blend interpolates.
    y1.mouth = CatPose::Mouth::open;
    b.play(b.frame(y1));
    const QString wide = b.frame(yawn);
    b.play(wide, 3);
    b.play(b.frame(y1));
    CatPose drowsy = awake;
    drowsy.eyeOpen = 0.45;
    b.play(b.frame(drowsy), 2);
    b.play(b.frame(awake), 2);
    // Stored with frame and not blink, so it becomes wake_008 and does not carry the "_blink_"
    // mark.
    b.play(b.frame(blinked(awake)));
    b.play(b.frame(awake), 2);
    // Getting up: the tail unwraps, the cat rises through a crouch.
    CatPose unwrapped = awake;
    // The tail's side and root switch to the standing arrangement before the blend starts, so the
    // rise does not begin with the tail still wrapped in front.
    unwrapped.tailFront = false;
    unwrapped.tailRootT = stand.tailRootT;
    unwrapped.tailRootS = stand.tailRootS;
    unwrapped.tailAngles = {178, 182, 186, 188, 184, 172};
    CatPose crouch = CatPoses::squash();
    crouch.eyeOpen = 1;
    crouch.tailAngles = {-178, -172, -160, -146, -130, -112};
    b.play(b.frame(CatPose::lerp(unwrapped, crouch, 0.45)));
    b.play(b.frame(crouch));
    b.play(b.frame(CatPose::lerp(crouch, stand, 0.5)));
    b.play(b.frame(stand));
    return b.done();
}

CatPose crouchToJump() {
    CatPose p = CatPoses::squash();
    p.eyeOpen = 1;
    p.look = {0.4, -0.3};
    p.tailAngles = {-178, -176, -172, -166, -158, -146};
    return p;
}

// Starts from standing, holds the crouch for two steps to gather force and ends in mid-leap.
// Nothing here brings the cat down; land picks up from a reaching pose.
CatClip jump() {
    Builder b(QStringLiteral("jump"));
    const CatPose stand = CatPoses::stand();
    const CatPose crouch = crouchToJump();
    const CatPose leap = CatPoses::leap();
    b.play(b.frame(CatPose::lerp(stand, crouch, 0.55)));
    b.play(b.frame(crouch), 2);
    b.play(b.frame(CatPose::lerp(crouch, leap, 0.4)));
    b.play(b.frame(CatPose::lerp(crouch, leap, 0.8)));
    b.play(b.frame(leap));
    return b.done();
}

CatClip land() {
    Builder b(QStringLiteral("land"));
    const CatPose reach = CatPoses::reach();
    const CatPose squash = CatPoses::squash();
    const CatPose stand = CatPoses::stand();
    b.play(b.frame(reach));
    b.play(b.frame(CatPose::lerp(reach, squash, 0.5)));
    b.play(b.frame(squash), 2);
    // Eased recovery: the blend stands at about 0.22, 0.65 and 0.94 of the way up, so the cat
    // leaves the squash slowly and settles gently.
    for (qreal t : {0.3, 0.6, 0.85}) b.play(b.frame(CatPose::lerp(squash, stand, smooth(t))));
    b.play(b.frame(stand));
    return b.done();
}

// Bows, yawns in the bow and rises again. The held and opening pictures are stored once and played
// on the way in and on the way out.
CatClip stretch() {
    Builder b(QStringLiteral("stretch"));
    const CatPose stand = CatPoses::stand();
    const CatPose bow = CatPoses::bow();
    CatPose yawn = bow;
    yawn.mouth = CatPose::Mouth::open;
    yawn.mouthOpen = 1;
    yawn.roll = -14;
    for (qreal t : {0.25, 0.5, 0.75}) b.play(b.frame(CatPose::lerp(stand, bow, smooth(t))));
    const QString held = b.frame(bow);
    b.play(held, 2);
    CatPose half = CatPose::lerp(bow, yawn, 0.5);
    half.mouth = CatPose::Mouth::open;
    const QString opening = b.frame(half);
    b.play(opening);
    b.play(b.frame(yawn), 4);
    b.play(opening);
    b.play(held, 2);
    for (qreal t : {0.3, 0.6, 0.85}) b.play(b.frame(CatPose::lerp(bow, stand, smooth(t))));
    b.play(b.frame(stand));
    return b.done();
}

CatClip drink() {
    Builder b(QStringLiteral("drink"));
    const CatPose base = CatPoses::crouch();
    const int laps = 6;
    for (int k = 0; k < laps; ++k) {
        const qreal ph = kTau * k / laps;
        // The head dips by 0 to 6 units, lowest at k = 3. The tongue shows at k = 1 and 2, on the
        // way down, and the maximum keeps it in while the head rises.
        CatPose p = shifted(base, 0, 0, 3 * (1 - std::cos(ph)));
        p.tongue = std::max<qreal>(0, std::sin(ph));
        p.ripple = qreal(k) / laps;
        p = sway(p, ph / 2, 3);
        b.play(b.frame(p));
    }
    return b.done();
}

CatClip happy() {
    Builder b(QStringLiteral("happy"));
    const CatPose stand = CatPoses::stand();
    CatPose look = stand;
    look.yaw = 6;
    look.roll = -8;
    look.blush = 0.6;
    look.tailAngles = {-150, -112, -94, -88, -70, -40};
    CatPose joy = look;
    joy.eyes = CatPose::Eyes::happy;
    joy.blush = 1;
    // Body and head both rise by 3 and the head by another 3, so the cat stretches up toward the
    // viewer while the paws stay planted.
    joy = shifted(joy, 0, -3, -3);
    const QString rest = b.frame(stand);
    const QString turn = b.frame(CatPose::lerp(stand, look, 0.5));
    const QString gaze = b.frame(look);
    const QString glow = b.frame(joy);
    b.play(rest, 2);
    b.play(turn);
    b.play(gaze, 8);
    b.play(glow, 6);
    b.play(gaze, 2);
    b.play(turn);
    b.play(rest);
    return b.done();
}

CatClip dragged() {
    Builder b(QStringLiteral("dragged"));
    const CatPose base = CatPoses::hang();
    // Taken from the unswung base pose, so the pivot stays fixed through the cycle.
    const QPointF pivot = base.head + QPointF(-40, -70);
    const int positions = 8;
    for (int k = 0; k < positions; ++k) {
        const qreal ph = kTau * k / positions;
        CatPose p = base;
        // Legs and tail trail the swing a little.
        for (int leg = 0; leg < 4; ++leg) p.legs[leg].paw.rx() += 7 * std::sin(ph - 0.6 - 0.2 * leg);
        p = sway(p, ph - 0.8, 9);
        // The swing comes last so that the trailing legs and the tail wave turn along with the
        // body. At k = 2 the whole cat is tilted by 4 degrees, at k = 6 by -4.
        p = swung(p, pivot, 4 * std::sin(ph));
        b.play(b.frame(p));
    }
    return b.done();
}

CatClip sad() {
    Builder b(QStringLiteral("sad"));
    const CatPose base = CatPoses::slump();
    const int positions = 8;
    for (int k = 0; k < positions; ++k) {
        const qreal ph = kTau * k / positions;
        // A slow sigh: the chest rises and the head sinks back.
        CatPose p = shifted(base, 0, -1.5 * std::sin(ph), 2.5 * std::sin(ph - 0.5));
        p.tailAngles[5] += 8 * std::sin(ph);
        // Each of the eight drawings plays twice, so the sigh lasts 16 steps and moves at half the
        // pace.
        b.play(b.frame(p), 2);
    }
    return b.done();
}

}  // namespace

std::pair<double, bool> CatClips::rate(const QString& clip) {
    if (const auto d = CatClipDefaults::defaults(clip)) return {d->fps, d->loop};
    // Sad has no conventional rate; it loops like the other moods so it can last a while.
    return {12, true};
}

// Measures from the back edge of the hip circle to the front edge of the chest circle: a chest at
// 300 with radius 40 and a hip at 200 with radius 30 give 340 - 170 = 170.
qreal CatClips::bodyLength() {
    const CatPose p = CatPoses::stand();
    return (p.chest.x() + p.rChest) - (p.hip.x() - p.rHip);
}

// Gives paw positions as seen from the body, as on a treadmill: a planted paw slides back while
// the cat moves forward, and a swinging paw catches up.
QVector<std::array<qreal, 4>> CatClips::walkPawX() {
    const CatPose base = CatPoses::stand();
    const std::array<qreal, 4> offsets{0.25, 0.0, 0.75, 0.5};
    // 0.62 * 72 = 44.64 units. A stance lasts 12.4 frames, so a planted paw goes back 3.6 units a
    // frame, the same as 72 / 20.
    const qreal reach = walkStance * walkStride;  // paw travel relative to the body while planted
    QVector<std::array<qreal, 4>> result;
    for (int k = 0; k < walkFrames; ++k) {
        const qreal ph = qreal(k) / walkFrames;
        std::array<qreal, 4> xs{};
        for (int leg = 0; leg < 4; ++leg) {
            const qreal lp = std::fmod(ph + offsets[leg], 1.0);
            const qreal neutral = base.legs[leg].paw.x();
            if (lp < walkStance) {
                // Starts 22.32 ahead of the neutral place and ends as far behind it. The swing
                // below begins and ends at those same two points, so the path has no jump.
                xs[leg] = neutral + reach / 2 - (lp / walkStance) * reach;
            } else {
                const qreal s = (lp - walkStance) / (1 - walkStance);
                xs[leg] = neutral - reach / 2 + reach * smooth(s);
            }
        }
        result.append(xs);
    }
    return result;
}

// The functions above are local to this file, so a new clip can be reached from outside only once
// it is listed here.
QVector<CatClip> CatClips::all() {
    return {idle(), walk(), sit(), groom(), sleep(), wake(), jump(), land(), stretch(), drink(), happy(), dragged(), sad()};
}

}  // namespace whiskerly
