#pragma once
// ZMAreas: the case's 38 places - 14 main areas, 4 close-ups, 14 minigames
// and 6 challenge games - each with its screen, built afresh on every slot
// opening before the other tables. The row order is the order of the areas
// in a save; no row has id 303.
//
// Every construction points the record statics (AREA_A_Dock, ...) at its new
// records, so they always name the table built last; the id statics never
// change. The examine clip names come from game/areas/area_content.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/data/areas/area_list.h"

class ZMAreas : public AreaList {
 public:
  // Main areas.
  static constexpr std::uint32_t ID_AREA_A_Dock = 0;
  static constexpr std::uint32_t ID_AREA_B_Entrance = 1;
  static constexpr std::uint32_t ID_AREA_C_Crossroads = 2;
  static constexpr std::uint32_t ID_AREA_D_Protest = 3;
  static constexpr std::uint32_t ID_AREA_E_Clearing = 4;
  static constexpr std::uint32_t ID_AREA_F_Path = 5;
  static constexpr std::uint32_t ID_AREA_G_Woods = 6;
  static constexpr std::uint32_t ID_AREA_H_Bridge = 7;
  static constexpr std::uint32_t ID_AREA_I_Cafe = 8;
  static constexpr std::uint32_t ID_AREA_J_Giftshop = 9;
  static constexpr std::uint32_t ID_AREA_K_Treehouse = 10;
  static constexpr std::uint32_t ID_AREA_L_Outside_Office = 11;
  static constexpr std::uint32_t ID_AREA_M_Office = 12;
  static constexpr std::uint32_t ID_AREA_N_Museum = 13;
  // Close-ups.
  static constexpr std::uint32_t ID_CLOSEUP_Cart = 101;
  static constexpr std::uint32_t ID_CLOSEUP_Tent = 102;
  static constexpr std::uint32_t ID_CLOSEUP_Desk = 103;
  static constexpr std::uint32_t ID_CLOSEUP_Poster = 104;
  // Minigames.
  static constexpr std::uint32_t ID_MINIGAME_Bin = 201;
  static constexpr std::uint32_t ID_MINIGAME_Chem = 202;
  static constexpr std::uint32_t ID_MINIGAME_Cogs = 203;
  static constexpr std::uint32_t ID_MINIGAME_Costume = 204;
  static constexpr std::uint32_t ID_MINIGAME_Door = 205;
  static constexpr std::uint32_t ID_MINIGAME_Footprint = 206;
  static constexpr std::uint32_t ID_MINIGAME_Gate = 207;
  static constexpr std::uint32_t ID_MINIGAME_Hands = 208;
  static constexpr std::uint32_t ID_MINIGAME_Key = 209;
  static constexpr std::uint32_t ID_MINIGAME_Lockpick = 210;
  static constexpr std::uint32_t ID_MINIGAME_Padlock = 211;
  static constexpr std::uint32_t ID_MINIGAME_Photo = 212;
  static constexpr std::uint32_t ID_MINIGAME_Reeds = 213;
  static constexpr std::uint32_t ID_MINIGAME_Sound = 214;
  // Challenge games.
  static constexpr std::uint32_t ID_CHALGAME_Burle = 301;
  static constexpr std::uint32_t ID_CHALGAME_Echo = 302;
  static constexpr std::uint32_t ID_CHALGAME_Harper = 304;
  static constexpr std::uint32_t ID_CHALGAME_Sally = 305;
  static constexpr std::uint32_t ID_CHALGAME_VanDePeer = 306;
  static constexpr std::uint32_t ID_CHALGAME_Weybridge = 307;

  inline static std::shared_ptr<Area> AREA_A_Dock;
  inline static std::shared_ptr<Area> AREA_B_Entrance;
  inline static std::shared_ptr<Area> AREA_C_Crossroads;
  inline static std::shared_ptr<Area> AREA_D_Protest;
  inline static std::shared_ptr<Area> AREA_E_Clearing;
  inline static std::shared_ptr<Area> AREA_F_Path;
  inline static std::shared_ptr<Area> AREA_G_Woods;
  inline static std::shared_ptr<Area> AREA_H_Bridge;
  inline static std::shared_ptr<Area> AREA_I_Cafe;
  inline static std::shared_ptr<Area> AREA_J_Giftshop;
  inline static std::shared_ptr<Area> AREA_K_Treehouse;
  inline static std::shared_ptr<Area> AREA_L_Outside_Office;
  inline static std::shared_ptr<Area> AREA_M_Office;
  inline static std::shared_ptr<Area> AREA_N_Museum;
  inline static std::shared_ptr<Area> CLOSEUP_Cart;
  inline static std::shared_ptr<Area> CLOSEUP_Tent;
  inline static std::shared_ptr<Area> CLOSEUP_Desk;
  inline static std::shared_ptr<Area> CLOSEUP_Poster;
  inline static std::shared_ptr<Area> MINIGAME_Bin;
  inline static std::shared_ptr<Area> MINIGAME_Chem;
  inline static std::shared_ptr<Area> MINIGAME_Cogs;
  inline static std::shared_ptr<Area> MINIGAME_Costume;
  inline static std::shared_ptr<Area> MINIGAME_Door;
  inline static std::shared_ptr<Area> MINIGAME_Footprint;
  inline static std::shared_ptr<Area> MINIGAME_Gate;
  inline static std::shared_ptr<Area> MINIGAME_Hands;
  inline static std::shared_ptr<Area> MINIGAME_Key;
  inline static std::shared_ptr<Area> MINIGAME_Lockpick;
  inline static std::shared_ptr<Area> MINIGAME_Padlock;
  inline static std::shared_ptr<Area> MINIGAME_Photo;
  inline static std::shared_ptr<Area> MINIGAME_Reeds;
  inline static std::shared_ptr<Area> MINIGAME_Sound;
  inline static std::shared_ptr<Area> CHALGAME_Burle;
  inline static std::shared_ptr<Area> CHALGAME_Echo;
  inline static std::shared_ptr<Area> CHALGAME_Harper;
  inline static std::shared_ptr<Area> CHALGAME_Sally;
  inline static std::shared_ptr<Area> CHALGAME_VanDePeer;
  inline static std::shared_ptr<Area> CHALGAME_Weybridge;

  // The examine-box movies lie in this subfolder of the movie folder and end
  // in the movie extension (AssetManager::kMovieExtension):
  // "centralboxes/CentralBoxAreaL.json".
  static constexpr std::string_view kBoxMovieFolder = "centralboxes/";
  // The folder of the examine clip folders.
  static constexpr std::string_view kExamineAudioFolder = "audio/examine/";

  // Builds the whole table: rows, screens, examine grids, the Entrance's
  // snapshot brightness, paths, characters, parents and examine clips, in
  // that order. Reads the 38 grid files; a missing one leaves its row
  // without a grid.
  ZMAreas();

  // Visits the main areas 0 to 13 in id order.
  void visitAllAreas();

  // The grid file of an area name: "img/areas/" + name + "/" + name +
  // "Exam.amf".
  static std::string examineDataPath(std::string_view name);

  // Tests: every record static back to none.
  static void resetStatics();

 protected:
  // Reads the examine grid of every row that has a screen, in table order.
  void addAllExamineDatas();
  // The walking sound of a stem: _audioPath + name + ".mp3".
  std::string getMP3Path(std::string_view name) const;

  // The walking sounds' folder.
  std::string _audioPath = "audio/walking/";
};
