// The click binding's table and its dispatcher.
#include "game/services/ClickBinding.h"

#include "engine/core/Guard.h"
#include "engine/ui/ButtonPrototype.h"
#include "engine/ui/ViewHandle.h"
#include "game/services/TutorialManager.h"

#include <iterator>
#include <map>

using namespace Engine;

namespace {

struct sBinding {
    cViewHandle<cButtonPrototype> button;
    fClickHandler handler = nullptr;
};

// By the button's serial: the order of binding, and never an address that a later view may reuse.
// Made on first use and kept until the process ends.
std::map<LongLong, sBinding>& bindings() {
    static std::map<LongLong, sBinding> table;
    return table;
}

} // namespace

void bindClickHandler(fClickHandler _handler, cButtonPrototype* _button) {
    guard("void bindClickHandler(fClickHandler _handler, cButtonPrototype* _button)", [&] {
        if (!_button) return;
        bindings()[_button->getSerial()] = sBinding{cViewHandle<cButtonPrototype>(_button), _handler};
        _button->setOnClick(&onBoundViewClick);
    });
}

void onBoundViewClick(cView* _view) {
    guard("void onBoundViewClick(cView* _view)", [&] {
        std::map<LongLong, sBinding>& table = bindings();
        if (auto* button = dynamic_cast<cButtonPrototype*>(_view)) {
            const auto it = table.find(button->getSerial());
            const cTutorialManager* tutorial = cTutorialManager::instance();
            if (it != table.end() && it->second.button.get() == button && it->second.handler && tutorial &&
                tutorial->canPressButton(button)) {
                // A copy: the handler may bind this button again or others.
                const fClickHandler handler = it->second.handler;
                handler(_view);
            }
        }
        for (auto it = table.begin(); it != table.end();)
            it = it->second.button.isValid() ? std::next(it) : table.erase(it);
    });
}

Int getBoundClickHandlerCount() { return static_cast<Int>(bindings().size()); }
