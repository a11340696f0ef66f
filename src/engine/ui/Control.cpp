// Drawable controls: loading, the accessors, the records and their rebuild, the frame animation,
// the animation blend, the hit test and the effects.
//
//   construction and loading
//   accessors
//   draw set
//   records
//   hit test, rectangle, effects
#include "engine/ui/Control.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture.h"
#include "engine/resource/iResource.h"
#include "engine/ui/UI.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {

// Degrees to radians: 90 * kDegrees is about 1.5708. The angle stays in degrees and is converted
// at each use, while pitch and yaw are converted once, when loaded.
constexpr Float kDegrees = std::numbers::pi_v<Float> / 180.0f;

// The attributes a control reads.
constexpr cAttributeNames kKeys(u"deep", u"position", u"size", u"angle", u"color", u"alpha", u"RenderType", u"InverceX", u"InverceY",
                                u"DoubleAnimRender", u"pitch", u"yaw", u"scale", u"LightingEnable", u"LightTable", u"AmbientColor",
                                u"SpecularColor", u"EmissiveColor", u"Power", u"AnimBlendTime", u"IsAniblend");

// "RRGGBB" (alpha 1) or "AARRGGBB", hexadecimal, "0x" allowed; anything else keeps the colour.
void readColor(DXColor& _color, const WString& _text) {
    if (_text.empty()) return;
    String text = wstringToString(_text);
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == String::npos) return;
    if (text.compare(first, 2, "0x") == 0 || text.compare(first, 2, "0X") == 0) first += 2;
    UInt value = 0;
    std::size_t digits = 0;
    // Stops at the eighth digit, so the shifts never push a digit out of the 32 bits. A character
    // that is not hexadecimal ends the number, and the digits before it still count.
    for (std::size_t k = first; k < text.size() && digits < 8; ++k, ++digits) {
        const char c = text[k];
        UInt d = 0;
        if (c >= '0' && c <= '9') d = static_cast<UInt>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<UInt>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<UInt>(c - 'A' + 10);
        else break;
        value = value << 4 | d;
    }
    if (digits == 0) return;
    // The digit count picks the format: "FF8000" has six digits and becomes an opaque colour,
    // "80FF8000" has eight and brings its own alpha of 0x80. Seven digits also take the second
    // way, so "1FF8000" has alpha 0x01.
    if (digits <= 6) {
        colorFromRGB(_color, value);
        _color.a = 1;
    } else {
        colorFromARGB(_color, value);
    }
}

// The state's resources as the unit's: the cache hands out meshes and animations of their kinds.
iMesh* meshOf(iResource* _resource) {
    // The static_cast checks nothing at run time, so the type tag has to match first. Null and a
    // resource of another kind both give null.
    return _resource && _resource->getType() == RT_MESH ? static_cast<iMesh*>(_resource) : nullptr;
}
cAnimation* animationOf(iResource* _resource) {
    return _resource && _resource->getType() == RT_ANIMATION ? static_cast<cAnimation*>(_resource) : nullptr;
}

// Copies the pose the unit's animation shows at that time into its blend-from pose.
void capturePose(iGraphics::sUnit& _unit, Float _time) {
    // Cleared first, so a unit without an animation or a mesh ends with an empty pose and not with
    // one from an earlier blend.
    _unit.previousPose.clear();
    if (!_unit.animation || !_unit.mesh) return;
    // setTime works out the pose for this mesh's animation data, and getPose reads that result, so
    // the two calls must stay in this order.
    _unit.animation->setTime(_time, _unit.mesh->getAnimationData());
    _unit.previousPose = _unit.animation->getPose();
}

// The common body of the plain setters: an equal value leaves the flag alone, so setting the same
// value every frame costs no rebuild. The flag is only raised here; makeTransform lowers it.
template <class T>
void store(T& _field, const T& _value, Bool& _dirty) {
    if (_field == _value) return;
    _field = _value;
    _dirty = true;
}

} // namespace

// ---- construction and loading ------------------------------------------------------------------

cControl::cControl(cView* _parent) : cView(_parent) { m_alpha = 1; }

// Effects, a running blend and a child shift still waiting are not in this list, so the copy does
// not take them over here.
cControl::cControl(const cControl& _other)
    : cView(_other), cState(_other), m_angle(_other.m_angle), m_position(_other.m_position), m_size(_other.m_size),
      m_renderType(_other.m_renderType), m_animTime(_other.m_animTime), m_inverceX(_other.m_inverceX), m_inverceY(_other.m_inverceY),
      m_doubleAnimRender(_other.m_doubleAnimRender), m_scale(_other.m_scale), m_yaw(_other.m_yaw), m_pitch(_other.m_pitch),
      m_lightingEnable(_other.m_lightingEnable), m_lightTable(_other.m_lightTable), m_ambientColor(_other.m_ambientColor),
      m_specularColor(_other.m_specularColor), m_emissiveColor(_other.m_emissiveColor), m_power(_other.m_power),
      m_color(_other.m_color), m_animBlendTime(_other.m_animBlendTime), m_isAniblend(_other.m_isAniblend), m_deep(_other.m_deep),
      m_userData(_other.m_userData) {}

cControl::~cControl() {
    // The children go while this object is still a whole control, before the base destructors run.
    deleteChildren();
    // The draw set was given this pointer by showed(), so it must be dropped here even when hid()
    // never ran.
    UI::removeDraw(this);
}

void cControl::loadXML(iXML* _xml_doc) {
    guard("void cControl::loadXML(iXML* _xml_doc)", [&] {
        if (!_xml_doc) throw "No XML node.";
        cView::loadXML(_xml_doc);
        const auto values = kKeys.read(*_xml_doc);
        // Starts from 0 and not from the present depth. Depth goes through its setter, unlike the
        // other keys, because the children and the draw set have to follow it.
        Float deep = 0;
        fromString(deep, values[kKeys[u"deep"]]);
        setDeep(deep);
        // Stored directly: no setter runs and the children do not move.
        fromString(m_position, values[kKeys[u"position"]]);
        fromString(m_size, values[kKeys[u"size"]]);
        fromString(m_angle, values[kKeys[u"angle"]]);
        readColor(m_color, values[kKeys[u"color"]]);
        // Must come after "color": readColor also writes the alpha, 1 for a six-digit colour, and
        // would overwrite the value of this key.
        fromString(m_color.a, values[kKeys[u"alpha"]]);
        fromString(m_renderType, values[kKeys[u"RenderType"]]);
        fromString(m_inverceX, values[kKeys[u"InverceX"]]);
        fromString(m_inverceY, values[kKeys[u"InverceY"]]);
        fromString(m_doubleAnimRender, values[kKeys[u"DoubleAnimRender"]]);
        // Degrees in the file; the stored value is turned into radians whether or not the key is there.
        fromString(m_pitch, values[kKeys[u"pitch"]]);
        m_pitch *= kDegrees;
        fromString(m_yaw, values[kKeys[u"yaw"]]);
        m_yaw *= kDegrees;
        fromString(m_scale, values[kKeys[u"scale"]]);
        fromString(m_lightingEnable, values[kKeys[u"LightingEnable"]]);
        fromString(m_lightTable, values[kKeys[u"LightTable"]]);
        readColor(m_ambientColor, values[kKeys[u"AmbientColor"]]);
        readColor(m_specularColor, values[kKeys[u"SpecularColor"]]);
        readColor(m_emissiveColor, values[kKeys[u"EmissiveColor"]]);
        fromString(m_power, values[kKeys[u"Power"]]);
        fromString(m_animBlendTime, values[kKeys[u"AnimBlendTime"]]);
        fromString(m_isAniblend, values[kKeys[u"IsAniblend"]]);
        cState::loadXML(_xml_doc);
        // The fields above were stored without their setters, so nothing else has marked the
        // records as out of date.
        m_dirty = true;
    });
}

// ---- accessors ----------------------------------------------------------------------------------

void cControl::setAngle(const Float& _angle) { store(m_angle, _angle, m_dirty); }
// Changes the alpha inside the colour. The alpha inherited through getRootAlpha() is a separate
// factor, multiplied in when the records are built.
void cControl::setAlpha(const Float& _alpha) { store(m_color.a, _alpha, m_dirty); }
void cControl::setSize(const Vector2& _size) { store(m_size, _size, m_dirty); }
// Takes any time, even one below 0 or past the end; the next rebuild reports the end and brings
// the time back into range.
void cControl::setAnimTime(const Float& _time) { store(m_animTime, _time, m_dirty); }
void cControl::setInverceX(const Bool& _inverse) { store(m_inverceX, _inverse, m_dirty); }
void cControl::setInverceY(const Bool& _inverse) { store(m_inverceY, _inverse, m_dirty); }
void cControl::setDoubleAnimRender(const Bool& _double) { store(m_doubleAnimRender, _double, m_dirty); }
void cControl::setColor(const DXColor& _color) { store(m_color, _color, m_dirty); }
void cControl::setScale(const Vector3& _scale) { store(m_scale, _scale, m_dirty); }
// Yaw and pitch are taken in radians, as makeUnit uses them unconverted. Only loadXML accepts
// degrees for them, whereas setAngle takes degrees.
void cControl::setYaw(const Float& _yaw) { store(m_yaw, _yaw, m_dirty); }
void cControl::setPitch(const Float& _pitch) { store(m_pitch, _pitch, m_dirty); }
void cControl::setLightingEnable(const Bool& _enable) { store(m_lightingEnable, _enable, m_dirty); }
void cControl::setLightTable(const Int& _table) { store(m_lightTable, _table, m_dirty); }
void cControl::setAmbientColor(const DXColor& _color) { store(m_ambientColor, _color, m_dirty); }
void cControl::setSpecularColor(const DXColor& _color) { store(m_specularColor, _color, m_dirty); }
void cControl::setEmissiveColor(const DXColor& _color) { store(m_emissiveColor, _color, m_dirty); }
void cControl::setPower(const Float& _power) { store(m_power, _power, m_dirty); }

void cControl::setPosition(const Vector2& _position) {
    guard("void cControl::setPosition(const Vector2& _position)", [&] {
        // Children keep positions of their own on the screen, so a move is passed on as a
        // difference: from (10, 20) to (15, 18) they shift by (5, -2).
        const Vector2 offset(_position.x - m_position.x, _position.y - m_position.y);
        m_position = _position;
        m_dirty = true;
        // Offsets add up while the children wait. Two hidden moves of 5 and 3 to the right reach
        // them as a single move of 8, when showed() calls bringChildrenAlong.
        m_childrenOffset = Vector2(m_childrenOffset.x + offset.x, m_childrenOffset.y + offset.y);
        if (!m_childrenFollowWhenShown || getVisible()) bringChildrenAlong();
    });
}

void cControl::bringChildrenAlong() {
    guard("void cControl::bringChildrenAlong()", [&] {
        const Vector2 offset = m_childrenOffset;
        const Float shift = m_childrenDeepShift;
        if (offset.x == 0 && offset.y == 0 && shift == 0) return;
        // Both pending values are zeroed before the walk, so a nested call finds nothing to do and
        // no child is moved twice.
        m_childrenOffset = Vector2();
        m_childrenDeepShift = 0;
        for (const auto& [serial, child] : getChildren()) {
            // A child that is no control has no position or depth to shift and is passed over. For
            // the others the setters repeat the same step, which carries the move down the tree.
            if (auto* control = child->asControl()) {
                if (offset.x != 0 || offset.y != 0) {
                    const Vector2& at = control->getPosition();
                    control->setPosition(Vector2(at.x + offset.x, at.y + offset.y));
                }
                if (shift != 0) control->setDeep(control->getDeep() + shift);
            }
        }
    });
}

UInt cControl::getCurrentFrame() {
    // With a length of 2 and 4 frames, time 1.2 gives 1.2 / 2 * 4 = 2.4, so frame 2. A time at or
    // past the length shows the last frame; this also keeps time 0 with length 0 away from the
    // division.
    if (m_animTime < m_animLength) {
        const Float frame = std::floor(m_animTime / m_animLength * static_cast<Float>(m_framesCount));
        // A time below 0 shows the first frame until the rebuild wraps it.
        return frame > 0 ? static_cast<UInt>(frame) : 0;
    }
    return m_framesCount - 1;
}

void cControl::setAnimFrame(UInt _frame) {
    guard("void cControl::setAnimFrame(UInt _frame)", [&] {
        // Asking for the frame already shown keeps the time inside it, so a running animation is
        // not thrown back to the frame's start.
        if (_frame == getCurrentFrame()) return;
        // The start of the frame: frame 3 of 4 with a length of 2 gives 1.5. A number past the
        // end, such as 6, gives 3, is cut to 2 and so shows the last frame.
        Float time = static_cast<Float>(_frame) * m_animLength / static_cast<Float>(m_framesCount);
        if (time < 0) time = 0;
        if (time > m_animLength) time = m_animLength;
        m_animTime = time;
        m_dirty = true;
    });
}

// ---- draw set -----------------------------------------------------------------------------------

void cControl::setDeep(const Float& _deep) {
    guard("void cControl::setDeep(const Float& _deep)", [&] {
        // Works like the offset in setPosition: a change from 0.5 to 0.7 adds 0.2 for the
        // children. It comes before the test for an equal depth, so even an unchanged depth can
        // deliver a shift that was waiting.
        m_childrenDeepShift += _deep - m_deep;
        if (!m_childrenFollowWhenShown || getVisible()) bringChildrenAlong();
        if (_deep == m_deep) return;
        m_deep = _deep;
        m_dirty = true;
        // Called after the new depth is stored, and only for a visible control, since a hidden one
        // has left the draw set.
        if (isVisible()) UI::redepthDraw(this);
    });
}

void cControl::showed() {
    // Moves and depth changes made while hidden reach the children first, before this control
    // enters the draw set.
    bringChildrenAlong();
    UI::addDraw(this);
    cView::showed();
}

void cControl::hid() {
    UI::removeDraw(this);
    cView::hid();
}

void cControl::parentTransparenty() {
    // The inherited alpha is built into the corner colours and the materials, so a change above
    // this control makes its records stale although none of its own fields changed.
    m_dirty = true;
    cView::parentTransparenty();
}

// ---- records ------------------------------------------------------------------------------------

cControl& cControl::operator=(const cState& _state) {
    // Replaces only the state part; position, size, colour and the other fields of the control
    // stay. The records were built from the old state and must be rebuilt.
    cState::operator=(_state);
    m_dirty = true;
    return *this;
}

// Null when there is no picture or when it is not a cTexture.
cTexture* cControl::getTexture() { return dynamic_cast<cTexture*>(getPicture()); }

const iGraphics::sSprite& cControl::getSprite() {
    return guard("const iGraphics::sSprite& cControl::getSprite()", [&]() -> const iGraphics::sSprite& {
        // Records are built on demand, so setters called many times in a frame cost one rebuild.
        // While a mesh is set only the unit is refreshed, and the sprite returned here keeps its
        // earlier contents.
        makeTransform();
        return m_sprite;
    });
}

const iGraphics::sUnit& cControl::getUnit() {
    return guard("const iGraphics::sUnit& cControl::getUnit()", [&]() -> const iGraphics::sUnit& {
        makeTransform();
        return m_unit;
    });
}

void cControl::normaliseAnimTime() {
    // An animation without a length counts as 1 long here, which avoids dividing by zero.
    const Float length = m_animLength > 0 ? m_animLength : 1.0f;
    if (!std::isfinite(m_animTime)) m_animTime = 0;
    // With a length of 2, time 5 loops to 5 - 2 * 2 = 1; without looping it stays at 2. A time
    // equal to the length is left as it is.
    if (m_animTime > length) m_animTime = m_animLoop ? m_animTime - std::trunc(m_animTime / length) * length : length;
    // One length more than the whole ones is added, to get above 0: with a length of 2, time -5
    // becomes -5 + 3 * 2 = 1. Without looping it becomes 0.
    if (m_animTime < 0) m_animTime = m_animLoop ? m_animTime - (std::trunc(m_animTime / length) - 1) * length : 0;
}

void cControl::makeTransform() {
    guard("void cControl::makeTransform()", [&] {
        if (!m_dirty) return;
        // Has to come before the time is normalised, because afterwards a time past the end can no
        // longer be seen. Changes that animationEnded makes to this control still enter this
        // rebuild.
        if (m_animTime > m_animLength && !m_animLoop) animationEnded();
        normaliseAnimTime();
        if (getMesh()) {
            makeUnit(m_unit);
        } else {
            const UInt frame = getCurrentFrame();
            if (!m_doubleAnimRender) {
                makeSprite(m_sprite, frame, 1);
            } else {
                // The first quad stays opaque for the first half of a frame and fades out over the
                // second; the next frame's fades in over the first half and then stays.
                const Float frameLength = m_animLength / static_cast<Float>(m_framesCount);
                // The share of the frame already passed, 0 to 1. With a length of 2 and 4 frames,
                // time 1.2 lies in frame 2, which began at 1.0, so the phase is 0.2 / 0.5 = 0.4.
                // The first quad then gets weight min(1, 1.2) = 1 and the second 0.8.
                const Float phase = (m_animTime - static_cast<Float>(frame) * frameLength) / frameLength;
                makeSprite(m_sprite, frame, std::min(1.0f, 2 * (1 - phase)));
                UInt next = frame + 1;
                // After the last frame a looping animation fades into frame 0; one that does not
                // loop fades into its own last frame.
                if (next >= m_framesCount) next = m_animLoop ? next % m_framesCount : m_framesCount - 1;
                makeSprite(m_secondSprite, next, std::min(1.0f, 2 * phase));
            }
        }
        m_dirty = false;
    });
}

UInt cControl::packedColor(Float _weight) {
    DXColor color = m_color;
    // Works on a copy, so m_color keeps its own alpha. The factors multiply: inherited 0.5, own
    // 0.8 and weight 0.5 give 0.2.
    color.a = getRootAlpha() * m_color.a * _weight;
    return color.pack();
}

void cControl::makeSprite(iGraphics::sSprite& _sprite, UInt _frame, Float _weight) {
    guard("void cControl::makeSprite(iGraphics::sSprite& _sprite, UInt _frame, Float _weight)", [&] {
        const Float cellWidth = 1.0f / static_cast<Float>(m_animColumns);
        const Float cellHeight = 1.0f / static_cast<Float>(m_animRows);
        // Frames run along a row, then down to the next. With 4 columns and 2 rows, frame 5 is
        // column 1, row 1: left 0.25, right 0.5, top 0.5, bottom 1.
        const Float column = static_cast<Float>(_frame % m_animColumns), row = static_cast<Float>(_frame / m_animColumns);
        _sprite.left = column * cellWidth;
        _sprite.right = _sprite.left + cellWidth;
        _sprite.top = row * cellHeight;
        _sprite.bottom = _sprite.top + cellHeight;
        // Mirrors the picture by swapping texture coordinates. The corners do not move, so the
        // rectangle and the hit test are unaffected.
        if (m_inverceX) std::swap(_sprite.left, _sprite.right);
        if (m_inverceY) std::swap(_sprite.top, _sprite.bottom);
        const Float a = m_angle * kDegrees;
        const Float c = std::cos(a), s = std::sin(a);
        const Float w = m_size.x / 2, h = m_size.y / 2;
        const Float corners[4][2] = {{-w, -h}, {w, -h}, {-w, h}, {w, h}};
        const UInt color = packedColor(_weight);
        for (Int k = 0; k < 4; ++k) {
            const Float px = corners[k][0], py = corners[k][1];
            // Turns each corner about the centre, then moves it to the position. At 90 degrees the
            // offset (10, 0) becomes (0, -10), towards the top edge. toLocal undoes exactly this
            // turn, so the two must change together.
            _sprite.corners[k] = {m_position.x + px * c + py * s, m_position.y - px * s + py * c, color};
        }
    });
}

// Leaves the blend weight and the blend-from pose alone, so a rebuild in the middle of a blend
// does not disturb it.
void cControl::makeUnit(iGraphics::sUnit& _unit) {
    guard("void cControl::makeUnit(iGraphics::sUnit& _unit)", [&] {
        // The world transform F × S × Ry × Rp × T in row-vector order: F turns the model's y and z
        // to the screen's orientation.
        Matrix flip;
        // Two axes are negated, not one: together they make a half turn about x, which keeps the
        // triangles' winding, while a single sign would mirror the model.
        flip(1, 1) = -1;
        flip(2, 2) = -1;
        Matrix scale;
        scale(0, 0) = m_scale.x;
        scale(1, 1) = m_scale.y;
        scale(2, 2) = m_scale.z;
        Matrix yaw;
        yaw.setRotation(Vector3(0, 1, 0), -m_yaw);
        Matrix pitch;
        pitch.setRotation(Vector3(1, 0, 0), -m_pitch);
        Matrix translation;
        // Row vectors take the translation from the fourth row. It is the last factor of the
        // product, so the position is neither scaled nor turned.
        translation(3, 0) = m_position.x;
        translation(3, 1) = m_position.y;
        translation(3, 2) = m_deep;
        _unit.transform = flip * scale * yaw * pitch * translation;
        _unit.lighting = m_lightingEnable;
        _unit.lightTable = m_lightTable;
        const Float root = getRootAlpha();
        // The inherited alpha scales the alpha of all four material colours and leaves their red,
        // green and blue as they are.
        auto material = [root](const DXColor& color) { return Platform::sColorValue {color.r, color.g, color.b, color.a * root}; };
        _unit.material.diffuse = material(m_color);
        _unit.material.ambient = material(m_ambientColor);
        _unit.material.specular = material(m_specularColor);
        _unit.material.emissive = material(m_emissiveColor);
        _unit.material.power = m_power;
        _unit.texture = getTexture();
        _unit.mesh = meshOf(getMesh());
        _unit.animation = animationOf(getAnimation());
        // The animation's own time units: the frame animation's share of its length.
        _unit.time = _unit.animation ? m_animTime / m_animLength * _unit.animation->getDuration() : 0;
    });
}

// ---- animation blend ----------------------------------------------------------------------------

void cControl::process() {
    guard("void cControl::process()", [&] {
        if (m_isAniblend) {
            if (m_blendTimeLeft > 0) {
                const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
                // Stops at 0, so a long frame cannot make the weight negative.
                m_blendTimeLeft = std::max(0.0f, m_blendTimeLeft - dt);
            }
            // The share of the old pose, falling from 1 to 0: with 0.3 left of 0.5 it is 0.6. It
            // is written straight into the unit, so a running blend needs no rebuild.
            m_unit.blendWeight = m_animBlendTime > 0 ? m_blendTimeLeft / m_animBlendTime : 0;
        }
        cView::process();
    });
}

void cControl::setMesh(iResource* _resource) {
    // The stored pose was worked out for the old mesh's animation data, so a different mesh ends
    // the blend. Setting the same mesh again lets it run on.
    if (_resource != getMesh()) {
        m_blendTimeLeft = 0;
        m_unit.blendWeight = 0;
        m_dirty = true;
    }
    cState::setMesh(_resource);
}

void cControl::setAnimation(iResource* _resource) {
    guard("void cControl::setAnimation(iResource* _resource)", [&] {
        // Without blending, without an earlier animation or before a unit with a mesh was built
        // there is no pose to start from, so the new animation shows at full strength at once.
        if (!m_isAniblend || !getAnimation() || !m_unit.mesh) {
            m_unit.blendWeight = 0;
        } else if (isVisible()) {
            // The new animation blends in from the pose the old one shows now.
            m_blendTimeLeft = m_animBlendTime;
            m_unit.blendWeight = 1;
            // Must run before cState::setAnimation and the next rebuild, while the unit still
            // holds the old animation and its time. There is no test for an equal resource, so
            // setting the same animation again restarts the blend.
            capturePose(m_unit, m_unit.time + 0.01f);
        } else {
            m_blendTimeLeft = 0;
            m_unit.blendWeight = 0;
        }
        cState::setAnimation(_resource);
        m_dirty = true;
    });
}

// ---- hit test, rectangle, effects ---------------------------------------------------------------

Vector2 cControl::toLocal(const Vector2& _point) {
    // Gives the point relative to the control's centre, as if the control were not turned. The
    // trigonometry is skipped at angle 0.
    Float dx = _point.x - m_position.x, dy = _point.y - m_position.y;
    const Float a = getAngle() * kDegrees;
    if (a != 0) {
        const Float c = std::cos(a), s = std::sin(a);
        const Float x = dx * c - dy * s, y = dx * s + dy * c;
        dx = x;
        dy = y;
    }
    return Vector2(dx, dy);
}

Bool cControl::pointInControl(const Vector2& _point) {
    const Vector2 local = toLocal(_point);
    const Float dx = local.x, dy = local.y;
    const Vector2& size = getSize();
    // Edges count as inside: with size (100, 40) the local point (50, -20) is a hit. A negative
    // width or height contains no point.
    return -size.x / 2 <= dx && dx <= size.x / 2 && -size.y / 2 <= dy && dy <= size.y / 2;
}

void cControl::getRect(Rect& _rect) const {
    // The position is the centre: at (100, 50) with size (40, 20) the rectangle runs from (80, 40)
    // to (120, 60). The angle is ignored, so for a turned control this is not the area
    // pointInControl tests.
    _rect.left = m_position.x - m_size.x / 2;
    _rect.top = m_position.y - m_size.y / 2;
    _rect.right = _rect.left + m_size.x;
    _rect.bottom = _rect.top + m_size.y;
}

void cControl::addEffect(fEffect _effect) {
    // Null is dropped here because runEffects calls each entry without a test. The same effect
    // added twice is stored twice and runs twice a frame.
    if (_effect) m_effects.push_back(_effect);
}

Bool cControl::hasEffect(fEffect _effect) const {
    for (const fEffect effect : m_effects) {
        if (effect == _effect) return true;
    }
    return false;
}

void cControl::runEffects() {
    // An effect may add others: they wait for the next frame.
    const std::vector<fEffect> effects = m_effects;
    std::vector<fEffect> kept;
    // Walks the copy, since an effect that calls addEffect can make m_effects reallocate during
    // the loop.
    for (const fEffect effect : effects) {
        // An effect that returns true is finished and is left out of the new list; the others keep
        // their order.
        if (!effect(this)) kept.push_back(effect);
    }
    // Those added meanwhile follow the ones kept.
    kept.insert(kept.end(), m_effects.begin() + static_cast<std::ptrdiff_t>(effects.size()), m_effects.end());
    // If A and B ran, A finished and added C, the list is now B, C. This relies on m_effects only
    // growing while the effects run.
    m_effects.swap(kept);
}

Vector2 rectPerimeterPoint(const Rect& _rect, Float _distance) {
    const Float width = _rect.right - _rect.left, height = _rect.bottom - _rect.top;
    const Float perimeter = 2 * (width + height);
    // Written as a negated comparison so that a perimeter that is not a number also ends here,
    // along with an empty rectangle; both give the top left corner.
    if (!(perimeter > 0) || !std::isfinite(perimeter)) return Vector2(_rect.left, _rect.top);
    Float d = std::isfinite(_distance) ? _distance : 0;
    // The remainder in one step: subtracting the perimeter from a huge distance would never end.
    if (d > perimeter) d = std::fmod(d, perimeter);
    // Walks from the top left along the top, down the right side, back along the bottom and up the
    // left. For a rectangle 100 by 50 at the origin, distance 170 leaves 70 after the top and 20
    // after the right side, so the point is (80, 50).
    if (d <= width) return Vector2(_rect.left + d, _rect.top);
    d -= width;
    if (d <= height) return Vector2(_rect.right, _rect.top + d);
    d -= height;
    if (d <= width) return Vector2(_rect.right - d, _rect.bottom);
    d -= width;
    return Vector2(_rect.left, _rect.bottom - d);
}

} // namespace Engine
