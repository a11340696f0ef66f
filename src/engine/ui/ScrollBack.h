// A screen root wider than the screen that scrolls horizontally while the cursor rests in a band at
// the left or right edge: the speed grows, is capped, brakes off the bands and stops at the map's
// ends, and every control of its moving set (the views it created and the registered ones) moves by
// the step. Two optional arrow pictures show the direction and the speed.
#pragma once

#include "engine/ui/Back.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {

class cControl;
class cPicture;

class cScrollBack : public cBack {
public:
    explicit cScrollBack(cView* _parent = nullptr);
    ~cScrollBack() override;

    // The back's keys and views, the arrows from "MovePicLeft" and "MovePicRight" when present,
    // then "MapWidth", "MoveSpeed", "MoveAccel" and "CursorMoveZone" (absent keeps the value).
    void loadXML(iXML* _xml_doc) override;
    // The view's process, then the scroll step.
    void process() override;
    void moveProcess();

    // Joins or leaves the moving set; the set holds weak handles, so a member discarded on its own
    // is dropped when the set is next walked.
    void registerControl(cControl* _control);
    void unRegisterControl(cControl* _control);

    Float getMapWidth() const { return m_mapWidth; }
    void setMapWidth(Float _width) { m_mapWidth = _width; }
    Float getScrollOffset() const { return m_scrollOffset; }
    Float getScrollSpeed() const { return m_scrollSpeed; }
    Float getMoveSpeed() const { return m_moveSpeed; }
    Float getMoveAccel() const { return m_moveAccel; }
    Float getCursorMoveZone() const { return m_cursorMoveZone; }
    cPicture* getMovePicLeft() const { return m_movePicLeft.get(); }
    cPicture* getMovePicRight() const { return m_movePicRight.get(); }

protected:
    // For a map that moves its content by other means than the edges.
    void setScrollOffset(Float _offset) { m_scrollOffset = _offset; }

private:
    cViewHandle<cPicture> m_movePicLeft;
    cViewHandle<cPicture> m_movePicRight;
    Float m_mapWidth = 1600;
    Float m_scrollOffset = 0;
    Float m_scrollSpeed = 0;
    Float m_moveSpeed = 100;
    Float m_moveAccel = 100;
    Float m_cursorMoveZone = 5;
};

} // namespace Engine
