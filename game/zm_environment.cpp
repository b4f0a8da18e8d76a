#include "game/zm_environment.h"

namespace {
struct Row {
  unsigned areaID;  // the area table's id of the screen
  const char* stem;
  double volume;
};

constexpr Row kRows[] = {
    {0, "dock", 1},             // ID_AREA_A_Dock
    {1, "entrance", 1},         // ID_AREA_B_Entrance
    {2, "crossroads", 1},       // ID_AREA_C_Crossroads
    {3, "protest", 1},          // ID_AREA_D_Protest
    {4, "clearing", 1},         // ID_AREA_E_Clearing
    {5, "path", 1},             // ID_AREA_F_Path
    {6, "woods", 1},            // ID_AREA_G_Woods
    {7, "bridge", 1},           // ID_AREA_H_Bridge
    {8, "cafe", 1},             // ID_AREA_I_Cafe
    {9, "giftshop", 1},         // ID_AREA_J_Giftshop
    {10, "treehouse", 1},       // ID_AREA_K_Treehouse
    {11, "outsideoffice", 1},   // ID_AREA_L_Outside_Office
    {12, "office", 1},          // ID_AREA_M_Office
    {13, "museum", 0.7},        // ID_AREA_N_Museum
    {101, "giftshop", 1},       // ID_CLOSEUP_Cart
    {201, "cafe", 1},           // ID_MINIGAME_Bin
    {203, "bridge", 1},         // ID_MINIGAME_Cogs
    {207, "entrance", 1},       // ID_MINIGAME_Gate
    {208, "museum", 0.7},       // ID_MINIGAME_Hands
    {212, "office", 1},         // ID_MINIGAME_Photo
    {213, "outsideoffice", 1},  // ID_MINIGAME_Reeds
};
}  // namespace

ZMEnvironment::ZMEnvironment() {
  _assetPath = "audio/ambient/";
  for (const Row& row : kRows) addAudioFile(row.areaID, getMP3Path(row.stem), row.volume);
}
