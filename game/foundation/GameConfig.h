#pragma once
// Deployment values of this build: where the studio's services live and how this game is known
// to them. Change them here; no other file spells them out.

struct GameConfig {
    // Host name of the studio's cross-promotion service (served over https).
    static constexpr const char* crossPromoHost = "crosspromo.brovia.example";
    // This game's identifier in the cross-promotion service.
    static constexpr const char* crossPromoGameId = "gobbleton";
    // The store page on which the game can be rated, when the host cannot say.
    static constexpr const char* fallbackRateURL = "https://play.google.com/store/apps/details?id=brovia.gobbleton";
    // The studio's developer page in the store (the main menu's cross-promotion button appends its
    // referrer query to it).
    static constexpr const char* developerPageURL = "https://play.google.com/store/apps/dev?id=brovia";
};
