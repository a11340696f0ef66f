// The global view registry: the process and absolute-process sets with the changes requested while
// they are walked, the set of fading views, the live views and the walk over the drawn controls.
#pragma once

#include "engine/core/Types.h"
#include "engine/math/Vector2.h"

#include <list>
#include <map>

namespace Engine {

class cView;
class cControl;

namespace UI {

// Views by creation serial, so that every walk takes them in the same order in every run, and an
// entry is found and removed without touching a view that may be gone. The children of a view are
// one too.
using VIEW_SET = std::map<LongLong, cView*>;
using VIEW_LIST = std::list<cView*>;

// While a set is walked (between begin and end), additions and removals wait for the end; the last
// request made for a view wins.
void addProcess(cView* _view);
void removeProcess(cView* _view);
void beginProcess();
void endProcess();
const VIEW_SET& getProcess();
// Its removal was requested during the walk now running: the walk skips it.
Bool isProcessRemoved(LongLong _serial);

void addAbsoluteProcess(cView* _view);
void removeAbsoluteProcess(cView* _view);
void beginAbsoluteProcess();
void endAbsoluteProcess();
const VIEW_SET& getAbsoluteProcess();
Bool isAbsoluteProcessRemoved(LongLong _serial);

// A frame's two process passes: absoluteProcess of every view of the absolute-process set, then
// process of every view of the process set. A view whose removal was requested during a pass is
// skipped; one added runs from the next frame.
void runProcessPasses();

// The views whose fade runs; while it is not empty no process pass runs.
VIEW_SET& getTransparenty();

// The draw set: the shown controls ordered by depth, ascending, then by creation. A control joins
// it when it is shown and leaves it when it is hidden or deleted; removeDraw answers whether it was
// a member.
void addDraw(cControl* _control);
Bool removeDraw(cControl* _control);
// A member moves to its control's depth now, in place (nothing is allocated); answers whether the
// control was a member.
Bool redepthDraw(cControl* _control);
std::size_t getDrawCount();

// Calls the function for every visible control of the draw set, in drawing order; a control met
// that is not visible leaves the set after the walk.
using fDrawControl = void (*)(cControl* _control);
void forEachVisible(fDrawControl _draw);

// The cursor in logical screen coordinates, which the frame driver reads at the start of every
// frame, before the input dispatch; buttons hit-test against it.
Vector2& getCursorPosition();

} // namespace UI
} // namespace Engine
