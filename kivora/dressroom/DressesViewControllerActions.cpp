// The hub's actions whose behaviour later work fills: the captain's bar buttons, sharing, the
// header's score actions and the member rows' late, check-in and undo calls. They do
// nothing yet.
#include "kivora/dressroom/DressesViewController.h"

void DressesViewController::gameEditBtnClicked() {}
void DressesViewController::shareMatchButtonClicked() {}
void DressesViewController::recordScoreClicked() {}
void DressesViewController::editGamePlyersBox() {}
void DressesViewController::sendMessage() {}

void DressesViewController::chiDaoClickWithMatchMember(const Member&) {}
void DressesViewController::qianDaoClickWithMatchMember(const Member&) {}
void DressesViewController::qianChuClickWithMatchMember(const Member&) {}
