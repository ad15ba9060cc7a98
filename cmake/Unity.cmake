# Most of a source's compile time goes to the headers and templates it shares with its neighbours: each
# target's sources are compiled up to sixteen at a time, as one translation unit. The clang check of the fuzz
# build compiles them one by one, so a batch cannot hide a missing include.
if(KESTRANE_FUZZ)
  set(unity_default OFF)
else()
  set(unity_default ON)
endif()
option(KESTRANE_UNITY "Compile each target's sources in batches" ${unity_default})
set(KESTRANE_UNITY_BATCH 16 CACHE STRING "Sources per batch")
# gcc takes a type of an anonymous namespace used in an included source for one shared between files.
if(KESTRANE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

# The names a source defines for itself (in an anonymous namespace, or static) that another source of its
# target defines too. Two sources that share a name never share a batch: they would clash, or a call in one
# could pick the other's overload without a word. A source that comes to share such a name gets a line.
set(KESTRANE_UNITY_OWN_NAMES
  "actors/ActorAnimationController.cpp PathMover"
  "actors/ActorBoltLogic.cpp PathMover"
  "actors/ActorHitCheck.cpp Balance,Vec"
  "actors/CarProps.cpp kPool"
  "actors/GameWaveManager.cpp Decided,Fixed,MT,Number"
  "actors/PlayerTargetRandomizer.cpp Vec"
  "actors/SceneProps.cpp kPool"
  "app/Options.cpp TypeName"
  "app/PlatformSteps.cpp kDefaultTimeout"
  "app/Script.cpp TypeName,kDefaultTimeout"
  "armory/GunParts.cpp Content"
  "armory/UI_ArmoryMenu_1.cpp Display,OpenList"
  "armory/UI_ArmoryMenu_2.cpp Number,OpenList"
  "armory/UI_ArmoryMenu_2_BuyButtons.cpp Balance,Int,SetText,kOrder"
  "armory/UI_UpgradeMenu.cpp Display,Number"
  "armory/UI_UpgradeMenu_BuyButtons.cpp Int,Now,SetActive,SetText"
  "armory/WardrobeGraphTasks.cpp Content,RegisterAll,kRegistered"
  "armory/Weapon3DManager.cpp Content"
  "content/AssetBundleManager.cpp IsIPhone,Report"
  "core/GameSceneManager.cpp Overlay"
  "core/MainCore.cpp g_instance"
  "core/TutorialManager.cpp Progress"
  "core/data/DataModeProgress.cpp Balance,BalanceInt"
  "core/data/DataParts.cpp Stat"
  "core/data/UserSecureDataManager_Progress.cpp Balance"
  "core/ui/BackKeyManager.cpp IsShown"
  "core/ui/PopUpGraphTasks.cpp Registry,kRegistered"
  "devserver/DevServer.cpp ojson"
  "devserver/OlderOperations.cpp ojson"
  "devtools/DeveloperOptions.cpp Progress,ShowScreen"
  "devtools/RunnerArmory.cpp Number,Stat,kChapter"
  "devtools/RunnerPlay.cpp Fixed"
  "devtools/RunnerStage.cpp kChapter"
  "engine/animation/Animator.cpp kResetHook,kTickHook"
  "engine/animation/ParticleSystem.cpp kResetHook,kTickHook"
  "engine/graph/FlowGraph.cpp Program"
  "engine/graph/SceneGraph.cpp Program"
  "engine/input/Input.cpp EnsureHooked,Pending,State"
  "engine/input/Touch.cpp EnsureHooked,Pending,State"
  "engine/log/EventLog.cpp Write"
  "engine/log/Log.cpp Write"
  "engine/navigation/NavMeshAgent.cpp kArrived"
  "engine/navigation/SplineMover.cpp kArrived"
  "engine/object/Paths.cpp S"
  "engine/object/SceneManager.cpp S"
  "engine/physics/Camera.cpp S,kResetHook"
  "engine/physics/Collider.cpp kResetHook"
  "engine/physics/Decals.cpp kResetHook"
  "engine/physics/DevDraw.cpp Add"
  "engine/physics/Gizmos.cpp Add,S"
  "engine/platform/Ads.cpp State"
  "engine/platform/Analytics.cpp g_mutex"
  "engine/platform/Attribution.cpp State"
  "engine/platform/CommunityForum.cpp g_mutex"
  "engine/platform/GameServices.cpp State"
  "engine/platform/LocalNotifications.cpp State"
  "engine/platform/SignIn.cpp State"
  "engine/platform/SocialNetwork.cpp State"
  "engine/time/Clock.cpp S"
  "engine/time/Routine.cpp S"
  "engine/time/Streams.cpp S"
  "engine/time/Time.cpp S"
  "engine/time/Timers.cpp S"
  "lobby/Item_StageRecommended.cpp Number,Show"
  "lobby/UI_MissionMenu.cpp SetShown"
  "lobby/UI_MissionMenu_SideMenu.cpp Number"
  "lobby/UI_PlayMenu.cpp Number,Progress,Screens"
  "lobby/UI_PopUp_Post.cpp Shown"
  "lobby/UI_SelectionReward.cpp Screens"
  "lobby/UI_SettingMenu.cpp Core"
  "lobby/UI_TopMenu.cpp Progress,Put"
  "lobby/UI_UserInfoMenu.cpp Balance,Core,Entry,Progress,Put,Whole"
  "lobby/User_Comment.cpp BalanceInt,IsShown,Progress,Shown"
  "mission/AdsMediation.cpp Balance,Entry,Progress,Rows,ShowScreen"
  "mission/ControlUI_ModeUI.cpp Decided,MT,Show"
  "mission/ControlUI_Tutorial.cpp Show"
  "mission/EnergyManager.cpp BalanceInt,Now,Progress,kTicksPerSecond"
  "mission/GameEffectManager.cpp kPool"
  "mission/GamePlayDataManager.cpp Content,Progress"
  "mission/GameTimeManager.cpp Number,Sound"
  "mission/MissionFlow_End.cpp BalanceInt,Core,Decided,MT,Progress"
  "mission/MissionLoadManager.cpp Balance"
  "mission/MissionReward.cpp Progress"
  "mission/Mission_X.cpp Progress"
  "net/Achievements.cpp IsIPhone,Progress"
  "net/LocalNotificationManager.cpp kTicksPerSecond"
  "net/NetworkDataQueue.cpp Report"
  "net/NetworkError.cpp Content,Registry"
  "net/OlderProtocols.cpp P,W"
  "net/Protocols.cpp P,W"
  "net/UI_PopUp_AccountChange.cpp Put,Screens"
  "net/VelkErrorManager.cpp g_instance"
  "player/PenetrationActionManager.cpp Nearest"
  "player/PlayerBulletController.cpp Sound,kPool"
  "player/PlayerDecalController.cpp kPool"
  "player/PlayerGunSelectController.cpp kOrder"
  "player/PlayerPowerSetting.cpp Stat,Whole"
  "player/ScopeAim.cpp MT,Nearest,Number,SetActive"
  "player/ZoomUI.cpp HeightOf"
  "range/PhotonLauncher.cpp Client"
  "range/PhotonMatcher.cpp Client"
  "range/PlayerAIDefine.cpp Number,RegisterAll,kRegistered"
  "range/ShootingMark.cpp Num,Progress"
  "range/ShootingRangeAIManager.cpp Balance,Decided,Number"
  "range/UI_GlobalRanking.cpp Num,Screens,Selection"
  "range/UI_GlobalRanking_ScrollerController.cpp HeightOf,Put"
  "screens/GuideDialogs.cpp Core,Progress,Registry"
  "screens/Icon_Supplies.cpp Core,Progress,Rows,SetActive,kTicksPerSecond"
  "screens/MissionDialogs.cpp Registry"
  "screens/MissionScreens.cpp Core,Progress,Registry,Sound"
  "screens/MissionWarningDialogs.cpp Core,Registry,Selection"
  "screens/UI_PopUp_NickNameChange.cpp SetShown"
  "screens/UI_PopUp_Supplies.cpp Core,SetActive"
  "screens/UI_SpecialMission.cpp Core,SetActive"
  "tests/actors/actor_hit_test.cpp State"
  "tests/actors/actor_logic_test.cpp kFrame"
  "tests/actors/actor_move_test.cpp kFrame"
  "tests/actors/crowd_test.cpp kFrame"
  "tests/actors/props_test.cpp kFrame"
  "tests/actors/stage_scenes_test.cpp State"
  "tests/actors/wave_test.cpp kFrame"
  "tests/app/documented_commands_test.cpp ReadText"
  "tests/app/failure_journeys_test.cpp Count,ShippedTable"
  "tests/app/hostile_flood_test.cpp NowMs"
  "tests/app/hostile_peer_test.cpp NowMs,ShippedTable"
  "tests/app/korean_run_test.cpp Count"
  "tests/app/play_on_test.cpp ReadText"
  "tests/core/data/records_test.cpp WeaponRow"
  "tests/core/data/weapon_stats_test.cpp WeaponRow"
  "tests/engine/navigation/path_mover_test.cpp Loop,kFrame"
  "tests/engine/navigation/spline_mover_test.cpp Loop,kFrame"
  "tests/player/flight_test.cpp kDt"
  "tests/player/shot_test.cpp kDt"
  "tests/range/opponent_test.cpp Dataset,Generate,Row"
  "tests/range/ranking_list_test.cpp kRankKey"
  "tests/range/ranking_test.cpp kRankKey"
  "tests/range/target_schedule_test.cpp Dataset,Generate,Row,T"
  "tests/range/targets_test.cpp T")
# Sources that define a macro or say `using namespace`, which would reach the sources after them in a batch:
# they compile on their own.
set(KESTRANE_UNITY_ALONE
  bench/engine_frame.cpp
  bench/engine_physics.cpp
  content/DownloadProgressBar.cpp
  content/GameAssetBundleManager.cpp
  core/GameDefine.cpp
  core/data/DataMission.cpp
  core/data/DataWeapon.cpp
  engine/bundle/Crc32.cpp
  engine/crypto/Rijndael.cpp
  engine/storage/JournaledFile.cpp
  engine/storage/PreferenceStore.cpp
  engine/storage/SaveFile.cpp
  range/ShootingRangeModeData.cpp
  range/ShootingRangeModeManager.cpp
  tests/devserver/devserver_test.cpp
  tests/engine/animation/animator_test.cpp
  tests/engine/bundle/bundle_test.cpp
  tests/engine/core/engine_test.cpp
  tests/engine/graph/flow_graph_test.cpp
  tests/engine/graph/scene_graph_test.cpp
  tests/engine/input/axes_test.cpp
  tests/engine/input/touch_test.cpp
  tests/engine/object/churn_test.cpp
  tests/engine/object/hierarchy_test.cpp
  tests/engine/object/lifecycle_test.cpp
  tests/engine/object/scenes_test.cpp
  tests/engine/physics/lens_test.cpp
  tests/engine/physics/queries_test.cpp
  tests/engine/pool/pool_test.cpp
  tests/engine/time/datetime_test.cpp
  tests/engine/time/routine_test.cpp
  tests/engine/time/timers_test.cpp
  tests/engine/tween/tween_test.cpp
  tests/engine/ui/carousel_test.cpp
  tests/engine/ui/image_test.cpp
  tests/engine/ui/listview_test.cpp
  tests/engine/ui/ui_test.cpp)

# Puts each C++ source of `target` into the first batch that has room and none of its names.
function(kestrane_unity_batches target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(batches 0)
  foreach(s ${srcs})
    if(NOT s MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${s})
      set(s ${dir}/${s})
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${s})
    # The sources that gcc compiles without the precompiled header compile on their own too.
    if(rel IN_LIST KESTRANE_UNITY_ALONE OR (s IN_LIST KESTRANE_PCH_GCC_SKIP AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set(own ${KESTRANE_UNITY_OWN_${id}})
    # A source in several targets keeps the batch the first of them gave it.
    get_source_file_property(given ${s} TARGET_DIRECTORY ${target} UNITY_GROUP)
    if(given)
      string(REGEX REPLACE "^batch_" "" b "${given}")
    else()
      set(b 0)
      while(b LESS batches)
        set(fits ON)
        list(LENGTH batch_${b} count)
        if(NOT count LESS KESTRANE_UNITY_BATCH)
          set(fits OFF)
        endif()
        foreach(n ${own})
          if(n IN_LIST names_${b})
            set(fits OFF)
          endif()
        endforeach()
        if(fits)
          break()
        endif()
        math(EXPR b "${b} + 1")
      endwhile()
      set_source_files_properties(${s} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP batch_${b})
    endif()
    if(NOT b LESS batches)
      math(EXPR batches "${b} + 1")
    endif()
    list(APPEND batch_${b} ${rel})
    list(APPEND names_${b} ${own})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

function(kestrane_unity_all)
  if(NOT KESTRANE_UNITY)
    return()
  endif()
  foreach(line ${KESTRANE_UNITY_OWN_NAMES})
    string(REPLACE " " ";" parts "${line}")
    list(POP_FRONT parts rel)
    string(REPLACE "," ";" parts "${parts}")
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set(KESTRANE_UNITY_OWN_${id} ${parts})
  endforeach()
  kestrane_all_targets(targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      kestrane_unity_batches(${t})
    endif()
  endforeach()
endfunction()
