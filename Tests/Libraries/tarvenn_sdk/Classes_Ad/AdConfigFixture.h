#pragma once

#include <string>

/// An "ad.json" as a game ships it, small: three sections, each with its pools, bidders and pages.
inline const std::string kAdJson = R"({
  "version": "10.2",
  "package": "com.tarvenn.bubble",
  "ad": {
    "platform_ids": [{"p": 0, "aid": "admob-app"}, {"p": 9, "aid": "meta-app", "extra": "x"}],
    "global": {"showGap": 20, "bci": 40, "adAnyBlockGap": 7, "preload_type": "serial"},
    "banners": {
      "pools": {"admob": {"preload_strategy": "Static", "ad_unit_list": ["ban-a0", "ban-a1"]}},
      "bidders": {"facebook": {"ban-fb": 2}},
      "pages": {"banner": {"ctrl": {"level": 3}, "pools": ["admob", "facebook"]}}
    },
    "interstitials": {
      "pools": {
        "b": {"preload_strategy": "Static", "ad_unit_list": ["b0", "b1", "b2"]},
        "a": {"preload_strategy": "Dynamic", "preload_timing": "Manual", "ad_unit_list": ["a0", "a1"]},
        "admob": {"preload_strategy": "", "preload_timing": "", "ad_unit_list": ["int-x", "int-y"]},
        "ironsource": {"preload_strategy": "Static", "ad_unit_list": ["int-is"]},
        "tarvenn": {"preload_strategy": "Static", "ad_unit_list": ["int-house"]},
        "applovin_pool": {"preload_strategy": "dynamic", "ad_unit_list": ["max-1", "max-2", "max-1"]},
        "pangle": {"ad_unit_list": ["int-pangle"]}
      },
      "bidders": {"amazon": {"int-amz": 1}, "pangle": {"int-pb2": 5, "int-pb1": 3}, "ironsource": {"int-isb": 1}},
      "pages": {
        "I-LevelFinish": {"ctrl": {"level": 12, "msg": 30}, "pools": ["tarvenn", "admob", "pangle", "nothing"]},
        "I-OnResume": {"ctrl": {"level": 5}, "pools": ["ironsource", "a", "b", "amazon"]},
        "I-Broken": {"ctrl": {"level": 1}}
      }
    },
    "videos": {
      "pools": {"admob": {"preload_strategy": "Binary", "ad_unit_list": ["vid-a0"]}},
      "pages": {
        "V-MapAddCoins": {"ctrl": {"level": 2}, "pools": ["admob"]},
        "V-LevelFailRevival": {"ctrl": {}, "pools": ["admob"]}
      }
    }
  }
})";
