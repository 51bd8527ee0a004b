#pragma once
// The garage's account screens: the account box in the main view (before and after an account
// is bound), registration, login, the mail-confirmation notice and the two message panels, with
// the account client and the online-time check that the garage scene carries.

#include "profile/menu.h"
#include "scenes/garage/ui_builder.h"

namespace cs {
class DBmanager;
}

namespace cs::scenes::garage {

// `mainView` holds the account box (hidden with the main view); null puts it on the account
// screens' own canvas. Call after Menu's widgets exist; registers every name.
DBmanager& buildAccountScreens(const UiBuilder& ui, Menu& menu, engine::SceneObject* mainView);

}  // namespace cs::scenes::garage
