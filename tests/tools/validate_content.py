#!/usr/bin/env python3
"""Checks the game's configuration tables under assets/ before they ship.

Loads the hotel tables, the level files, the boost table, the helper table and the
item catalogue in CONTENT.md, and reports every problem it finds as
"error: FILE: message" (the build fails) or "warning: FILE: message" (worth a look).
Ends with a one-line-per-level summary; exit status 1 when any error was found.

Usage: validate_content.py [--assets DIR] [--quiet]
Exit status: 0 clean, 1 content errors, 2 the script itself failed.
"""
import argparse
import json
import math
import os
import re
import sys

INT32 = (-2**31, 2**31 - 1)
BOOST_TYPES = {1000000: "MoveSpeed", 2000000: "WorkSpeed", 3000000: "DoubleCoin",
               4000000: "Magic", 5000000: "Candy"}
OBJECTIVES = {0: "coins", 1: "likes", 2: "happy guests", 3: "guests checked in"}
CONDITIONS = {0: "no guest walks out", 1: "nothing thrown away", 2: "every order served"}
MAX_ITEM_LEVEL = 5  # the save clamps every item level to 1..5

# Field tables: name -> (type, required). Types: int, float, str, [int], [float],
# or a nested schema name / [schema name].
ITEM = {
    "hotelId": ("int", False), "id": ("int", True), "level": ("int", False),
    "unlock": ("int", True), "name": ("str", True), "upgradePrices": ("[int]", True),
    "upgradeGem": ("[int]", False), "upgradeDuration": ("[int]", True),
}
SCHEMAS = {
    "HotelData": {
        "id": ("int", True), "requirement": ("int", True), "hotelName": ("str", True),
        "sceneName": ("str", True), "upgradeRecommends": ("str", True),
        "rooms": ("[RoomData]", True), "ingredients": ("[IngredientData]", True),
        "machines": ("[MachineData]", True),
    },
    "RoomData": dict(ITEM, checkInRewards=("[int]", True), checkoutReward=("[int]", True),
                     ordersWaitTime=("[int]", True)),
    "IngredientData": dict(ITEM, golds=("[int]", True)),
    "MachineData": dict(ITEM, workTimes=("[float]", True), count=("[int]", True),
                        activeTimes=("[float]", False)),
    "LevelData": {
        "chapter": ("int", True), "id": ("int", True), "difficulty": ("int", False),
        "limitTime": ("int", True), "objectiveId": ("int", True), "objective": ("int", True),
        "maxQueueCount": ("int", False), "suffix": ("str", True), "conditions": ("[int]", True),
        "customers": ("[CustomerData]", True), "orderInterval": ("float", True),
        "orders": ("[OrderData]", True),
    },
    "CustomerData": {
        "appearDelay": ("float", False), "roomId": ("int", True), "preCheckIn": ("int", False),
        "preOrder": ("int", False), "totalOrder": ("int", True), "preCheckOut": ("int", False),
        "postOrder": ("int", False),
    },
    "OrderData": {"orderIds": ("[int]", True)},
    "BoostWrap": {"boosts": ("[BoostData]", True)},
    "BoostData": {"id": ("int", True), "unlock": ("str", True), "name": ("str", True)},
    "PassHelper": {"passHelpers": ("[HelperData]", True)},
    "HelperData": {
        "id": ("int", True), "speedMult": ("int", True), "maxQueue": ("int", True),
        "orderIntervalPlus": ("int", True), "workTimeMult": ("int", True),
        "greenTimePlus": ("int", True),
    },
}

# Machine kinds of the catalogue. Producers name the item they make; converters and
# take-away stations also name their input (a carried item, or the stock machine served).
PRODUCERS = {"KebabMachine", "WaterMachine", "WaterManualMachine", "AutoCooker",
             "ToppingMachine", "CheeseMachine"}
NEEDS_INPUT = {"ToppingMachine", "CheeseMachine", "AutoCooker"}
TAKE_AWAY_SOURCES = {"AutoCooker", "WaterManualMachine"}
STAGE_KINDS = {  # guest record field -> machine kinds that serve that stage
    "preCheckIn": {"WelcomeGate", "Fireplace"},
    "preOrder": {"FlowerGarden"},
    "preCheckOut": {"SouvenirStall"},
    "postOrder": {"TaxiMachine", "FloatStorage"},
}
SERVICE_KINDS = set().union(*STAGE_KINDS.values())
# Service machines that pay their item's ingredient record at their own upgrade level; the
# others pay the value of their item's picture (the sum of its ingredients).
FEE_KINDS = {"WelcomeGate", "Fireplace", "SouvenirStall"}
REFILLED_KINDS = {"Fireplace", "SouvenirStall"}  # stocked through a refill station
POT_KINDS = {"FlowerPotSpawn", "FlowerPotRoom"}  # item: the fresh pot, input: the wilted pot
MACHINE_KINDS = (PRODUCERS | {"ReceptionDesk", "TakeAwayMachine", "CleanRoom",
                              "SouvenirRefillMachine", "VirtualMachine"} | POT_KINDS | SERVICE_KINDS)


class Report:
    def __init__(self, root):
        self.root = root
        self.errors = 0
        self.warnings = 0

    def _rel(self, path):
        try:
            return os.path.relpath(path, self.root)
        except ValueError:
            return path

    def error(self, path, msg):
        self.errors += 1
        print(f"error: {self._rel(path)}: {msg}")

    def warn(self, path, msg):
        self.warnings += 1
        print(f"warning: {self._rel(path)}: {msg}")


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool) and INT32[0] <= v <= INT32[1]


def is_num(v):
    return (isinstance(v, (int, float)) and not isinstance(v, bool)
            and math.isfinite(v) and abs(v) < 3.4e38)


def load_json(rep, path):
    """Parsed JSON of one file, or None after reporting why it cannot be used."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        rep.error(path, f"cannot read: {e.strerror}")
        return None
    if raw.startswith(b"\xef\xbb\xbf"):
        rep.error(path, "starts with a byte-order mark")
        return None
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        rep.error(path, f"not UTF-8 ({e.reason} at byte {e.start})")
        return None

    def no_duplicates(pairs):
        seen = {}
        for k, v in pairs:
            if k in seen:
                raise ValueError(f"key \"{k}\" appears twice in one object")
            seen[k] = v
        return seen

    def no_constant(name):
        raise ValueError(f"{name} is not JSON")

    try:
        return json.loads(text, object_pairs_hook=no_duplicates, parse_constant=no_constant)
    except json.JSONDecodeError as e:
        rep.error(path, f"invalid JSON: {e.msg} at line {e.lineno} column {e.colno}")
    except (ValueError, RecursionError) as e:
        rep.error(path, f"invalid JSON: {e}")
    return None


def check_record(rep, path, where, value, schema):
    """True when value has the record's shape; reports each bad or unknown field."""
    if not isinstance(value, dict):
        rep.error(path, f"{where}: expected a {schema} object")
        return False
    fields = SCHEMAS[schema]
    ok = True
    for key in value:
        if key not in fields:
            rep.error(path, f"{where}: unknown field \"{key}\" in {schema}")
            ok = False
    for key, (typ, required) in fields.items():
        if key not in value:
            if required:
                rep.error(path, f"{where}: missing field \"{key}\"")
                ok = False
            continue
        ok = check_value(rep, path, f"{where}.{key}", value[key], typ) and ok
    return ok


def check_value(rep, path, where, v, typ):
    if typ.startswith("["):
        inner = typ[1:-1]
        if not isinstance(v, list):
            rep.error(path, f"{where}: expected an array")
            return False
        ok = True
        for i, x in enumerate(v):
            ok = check_value(rep, path, f"{where}[{i}]", x, inner) and ok
        return ok
    if typ == "int":
        if not is_int(v):
            rep.error(path, f"{where}: expected a 32-bit integer, got {json.dumps(v)[:40]}")
            return False
        return True
    if typ == "float":
        if not is_num(v):
            rep.error(path, f"{where}: expected a number, got {json.dumps(v)[:40]}")
            return False
        return True
    if typ == "str":
        if not isinstance(v, str):
            rep.error(path, f"{where}: expected a string")
            return False
        return True
    return check_record(rep, path, where, v, typ)


# ---------------------------------------------------------------- catalogue

def parse_catalogue(rep, path):
    """Tables of CONTENT.md by hotel number (0 = shared by all hotels) and section."""
    cat = {}
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        rep.error(path, f"cannot read the item catalogue: {e}")
        return cat
    hotel = None
    section = None
    header = None
    for n, line in enumerate(lines, 1):
        m = re.match(r"^##\s+(Hotel\s+(\d+)|Shared)\b", line)
        if m:
            hotel = int(m.group(2)) if m.group(2) else 0
            section, header = None, None
            continue
        if line.startswith("## "):
            hotel, section, header = None, None, None
            continue
        m = re.match(r"^###\s+(.+?)\s*$", line)
        if m:
            section = m.group(1).lower()
            header = None
            continue
        if hotel is None or section is None or not line.startswith("|"):
            if not line.startswith("|"):
                header = None
            continue
        cells = [c.strip().strip("`").strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = [c.lower() for c in cells]
            continue
        if all(re.fullmatch(r":?-+:?", c) for c in cells):
            continue
        if len(cells) != len(header):
            rep.error(path, f"line {n}: {len(cells)} cells, the table has {len(header)} columns")
            continue
        row = dict(zip(header, cells))
        row["_line"] = n
        cat.setdefault(hotel, {}).setdefault(section, []).append(row)
    return cat


def cell_int(rep, path, row, col):
    v = row.get(col, "")
    if v in ("", "-"):
        return None
    try:
        return int(v)
    except ValueError:
        rep.error(path, f"line {row['_line']}: column \"{col}\" should be a number, got \"{v}\"")
        return None


def cell_ints(rep, path, row, col):
    v = row.get(col, "")
    if v in ("", "-"):
        return []
    out = []
    for part in v.split(","):
        part = part.strip()
        if not re.fullmatch(r"-?\d+", part):
            rep.error(path, f"line {row['_line']}: column \"{col}\" should list ids, got \"{v}\"")
            return []
        out.append(int(part))
    return out


# ---------------------------------------------------------------- hotels

class Hotel:
    def __init__(self, path, data):
        self.path = path
        self.data = data
        self.id = data["id"]
        self.items = {}  # id -> (kind, record)
        self.rooms = {r["id"]: r for r in data["rooms"]}
        self.ingredients = {r["id"]: r for r in data["ingredients"]}
        self.machines = {r["id"]: r for r in data["machines"]}
        self.recommends = []  # (L, id, LV)
        self.products = {}  # id -> dict(ingredients, unlock, maker)
        self.kinds = {}  # machine id -> catalogue kind
        self.machine_rows = {}
        self.services = {}  # picture id -> ingredient ids
        self.pot_places = {}  # fresh pot id -> shelf machine id (a fixed stock per level)
        self.repotters = set()  # fresh pot ids that a machine can make again
        self.level_count = 0

    def recommended_level(self, item_id, level):
        lv = 1
        for L, i, v in self.recommends:
            if i == item_id and L <= level:
                lv = max(lv, v)
        return lv

    def value_at(self, arr, level):
        return arr[min(max(level, 1), len(arr)) - 1] if arr else 0

    def product_value(self, pid, level):
        p = self.products.get(pid)
        return self.ingredients_value(p["ingredients"], level) if p else 0

    def ingredients_value(self, ingredients, level):
        total = 0
        for ing in ingredients:
            rec = self.ingredients.get(ing)
            if rec:
                total += self.value_at(rec["golds"], self.recommended_level(ing, level))
        return total


def max_level(rec):
    return len(rec["upgradeDuration"])


def check_item(rep, path, kind, rec):
    where = f"{kind} {rec['id']} ({rec['name']})"
    n = len(rec["upgradeDuration"])
    if not 1 <= n <= MAX_ITEM_LEVEL:
        rep.error(path, f"{where}: upgradeDuration has {n} entries; the maximum level must be 1..{MAX_ITEM_LEVEL}")
        return False
    arrays = {"upgradePrices": rec["upgradePrices"]}
    if "upgradeGem" in rec:
        arrays["upgradeGem"] = rec["upgradeGem"]
    per_level = {"RoomData": ["checkInRewards", "checkoutReward", "ordersWaitTime"],
                 "IngredientData": ["golds"],
                 "MachineData": ["workTimes", "count", "activeTimes"]}[kind]
    for key in per_level:
        if key in rec:
            arrays[key] = rec[key]
    ok = True
    for key, arr in arrays.items():
        if len(arr) != n:
            rep.error(path, f"{where}: {key} has {len(arr)} entries, upgradeDuration has {n}")
            ok = False
    if not ok:
        return False
    if rec["id"] <= 0:
        rep.error(path, f"{where}: ids must be positive")
    if not rec["name"].strip():
        rep.error(path, f"{where}: empty name")
    if not 1 <= rec.get("level", 1) <= n:
        rep.error(path, f"{where}: starting level {rec.get('level')} outside 1..{n}")
    if rec["unlock"] < 1:
        rep.error(path, f"{where}: unlock must be a level id from 1")
    for key in ("upgradePrices", "upgradeGem", "upgradeDuration"):
        arr = arrays.get(key)
        if arr is None:
            continue
        if any(x < 0 for x in arr):
            rep.error(path, f"{where}: {key} has a negative entry")
        if arr[0] != 0:
            rep.warn(path, f"{where}: {key}[0] is never read (no item is below level 1); keep it 0")
    prices = rec["upgradePrices"][1:]
    if any(p <= 0 for p in prices):
        rep.error(path, f"{where}: every upgrade step needs a coin price above 0")
    if prices != sorted(prices):
        rep.warn(path, f"{where}: upgradePrices fall between levels")
    if kind == "RoomData":
        if any(x < 0 for x in rec["checkInRewards"] + rec["checkoutReward"]):
            rep.error(path, f"{where}: negative reward")
        if any(x <= 0 for x in rec["ordersWaitTime"]):
            rep.error(path, f"{where}: ordersWaitTime must be above 0 seconds")
        for key in ("checkInRewards", "checkoutReward", "ordersWaitTime"):
            if rec[key] != sorted(rec[key]):
                rep.warn(path, f"{where}: {key} falls with upgrades")
    elif kind == "IngredientData":
        if any(x < 0 for x in rec["golds"]):
            rep.error(path, f"{where}: negative golds")
        if rec["golds"] != sorted(rec["golds"]):
            rep.warn(path, f"{where}: golds fall with upgrades")
    else:
        if any(x < 0 for x in rec["workTimes"]) or any(x < 0 for x in rec.get("activeTimes", [])):
            rep.error(path, f"{where}: negative time")
        counts = rec["count"]
        rest = counts[1:] if counts and counts[0] == -2 else counts
        if any(c < 1 for c in rest):
            rep.error(path, f"{where}: count entries must be 1 or more (only a first entry may be -2)")
    return True


def load_hotels(rep, assets):
    folder = os.path.join(assets, "HotelsData")
    hotels = {}
    try:
        names = sorted(n for n in os.listdir(folder) if n.endswith(".json"))
    except OSError:
        rep.error(folder, "missing folder")
        return hotels
    if not names:
        rep.error(folder, "no hotel tables")
    all_ids = {}
    for name in names:
        path = os.path.join(folder, name)
        data = load_json(rep, path)
        if data is None or not check_record(rep, path, "hotel", data, "HotelData"):
            continue
        if data.get("hotelId") is not None:
            rep.warn(path, "hotelId is set when the table loads; the file's value is ignored")
        if data["id"] in hotels:
            rep.error(path, f"hotel id {data['id']} also used by {hotels[data['id']].path}")
            continue
        if data["id"] < 1:
            rep.error(path, "hotel ids start at 1")
            continue
        if not data["hotelName"].strip() or not data["sceneName"].strip():
            rep.error(path, "hotelName and sceneName must not be empty")
        if data["requirement"] < 1:
            rep.error(path, "requirement must be at least 1")
        hotel = Hotel(path, data)
        good = True
        for kind, key in (("RoomData", "rooms"), ("IngredientData", "ingredients"),
                          ("MachineData", "machines")):
            for rec in data[key]:
                if "hotelId" in rec:
                    rep.warn(path, f"{kind} {rec['id']}: hotelId is set when the table loads; the file's value is ignored")
                if rec["id"] in all_ids:
                    other = all_ids[rec["id"]]
                    rep.error(path, f"item id {rec['id']} used twice ({other} and {kind} in {name})")
                    good = False
                all_ids[rec["id"]] = f"{kind} in {name}"
                hotel.items[rec["id"]] = (kind, rec)
                good = check_item(rep, path, kind, rec) and good
        if not good:
            continue
        hotels[data["id"]] = hotel
    ids = sorted(hotels)
    if ids and ids != list(range(1, len(ids) + 1)):
        rep.error(folder, f"hotel ids must be 1, 2, 3 ... without gaps; found {ids}")
    return hotels


def check_recommends(rep, hotel):
    path = hotel.path
    text = hotel.data["upgradeRecommends"]
    if text == "":
        return
    if not re.fullmatch(r"\d+_\d+_\d+(-\d+_\d+_\d+)*", text):
        rep.error(path, "upgradeRecommends must be entries L_ID_LV joined by \"-\"")
        return
    for entry in text.split("-"):
        L, iid, lv = (int(x) for x in entry.split("_"))
        hotel.recommends.append((L, iid, lv))
        if iid not in hotel.items:
            rep.error(path, f"upgradeRecommends {entry}: no item {iid} in this hotel")
            continue
        kind, rec = hotel.items[iid]
        if not 2 <= lv <= max_level(rec):
            rep.error(path, f"upgradeRecommends {entry}: level {lv} outside 2..{max_level(rec)}")
        if L <= rec["unlock"]:
            rep.error(path, f"upgradeRecommends {entry}: item {iid} can only be upgraded after level {rec['unlock']}")
        if hotel.level_count and L > hotel.level_count:
            rep.error(path, f"upgradeRecommends {entry}: the hotel has {hotel.level_count} levels")


def check_catalogue(rep, path, cat, hotels):
    """Ties CONTENT.md to the tables and derives each product's first playable level."""
    shared = cat.get(0, {})
    shared_items = {}
    for row in shared.get("other items", []):
        i = cell_int(rep, path, row, "id")
        if i is not None:
            shared_items[i] = row
    for hid, hotel in sorted(hotels.items()):
        tables = cat.get(hid)
        if tables is None:
            rep.error(path, f"no \"## Hotel {hid}\" section")
            continue
        seen = {}

        def rows(section):
            out = {}
            for row in tables.get(section, []):
                i = cell_int(rep, path, row, "id")
                if i is None:
                    continue
                if i in out:
                    rep.error(path, f"line {row['_line']}: id {i} listed twice under {section}")
                out[i] = row
            return out

        sections = {s: rows(s) for s in ("rooms", "ingredients", "machines", "products", "services",
                                          "supplies", "other items")}
        for s in ("rooms", "ingredients", "machines", "products"):
            if s not in tables:
                rep.error(path, f"Hotel {hid}: no \"### {s.capitalize()}\" table")
        # Every record is documented under its own kind, with its name and unlock level.
        for section, recs in (("rooms", hotel.rooms), ("ingredients", hotel.ingredients),
                              ("machines", hotel.machines)):
            doc = sections[section]
            for i, rec in recs.items():
                row = doc.get(i)
                if row is None:
                    rep.error(path, f"Hotel {hid}: {section[:-1]} {i} ({rec['name']}) is not documented")
                    continue
                if row.get("name") != rec["name"]:
                    rep.error(path, f"line {row['_line']}: name \"{row.get('name')}\" but the table says \"{rec['name']}\"")
                if cell_int(rep, path, row, "unlock") != rec["unlock"]:
                    rep.error(path, f"line {row['_line']}: unlock {row.get('unlock')} but the table says {rec['unlock']}")
            for i, row in doc.items():
                if i not in recs:
                    rep.error(path, f"line {row['_line']}: {section[:-1]} {i} has no record in {os.path.basename(hotel.path)}")
        # Pictures share one id space: a product must not look like a room or machine.
        for section in ("products", "supplies", "other items"):
            for i, row in sections[section].items():
                if i in hotel.rooms or i in hotel.machines:
                    rep.error(path, f"line {row['_line']}: id {i} is already a room or machine")
                if i in seen:
                    rep.error(path, f"line {row['_line']}: id {i} also listed under {seen[i]}")
                seen[i] = section
                if i in shared_items:
                    rep.error(path, f"line {row['_line']}: id {i} is a shared item")
        # Machines: kinds and links.
        makers = {}  # product or supply id -> machine ids that make it
        for i, row in sections["machines"].items():
            kind = row.get("kind", "")
            hotel.kinds[i] = kind
            hotel.machine_rows[i] = row
            if kind not in MACHINE_KINDS:
                rep.error(path, f"line {row['_line']}: unknown machine kind \"{kind}\"")
                continue
            item = cell_int(rep, path, row, "item")
            inp = cell_int(rep, path, row, "input")
            row["_item"], row["_input"] = item, inp
            if kind in PRODUCERS or kind == "FlowerPotSpawn":
                if item not in sections["products"] and item not in sections["supplies"]:
                    rep.error(path, f"line {row['_line']}: {kind} {i} makes {item}, which is not a product or a supply")
                elif makers.get(item) and kind != "FlowerPotSpawn" and all(
                        hotel.kinds.get(m) != "FlowerPotSpawn" for m in makers[item]):
                    rep.error(path, f"line {row['_line']}: product {item} is also made by machine {makers[item][0]}")
                else:
                    makers.setdefault(item, []).append(i)
            if kind in NEEDS_INPUT and inp not in sections["products"] and inp not in sections["other items"]:
                rep.error(path, f"line {row['_line']}: {kind} {i} needs an input product, got {inp}")
            if kind == "CleanRoom" and item not in sections["other items"]:
                rep.error(path, f"line {row['_line']}: the cleaning item {item} is not listed under Other items")
            if kind in POT_KINDS:
                if item not in sections["products"]:
                    rep.error(path, f"line {row['_line']}: {kind} {i} holds {item}, which is not a product")
                if inp not in sections["other items"]:
                    rep.error(path, f"line {row['_line']}: {kind} {i} names the wilted pot {inp}, which is not under Other items")
            if kind in SERVICE_KINDS:
                if item not in sections["services"]:
                    rep.error(path, f"line {row['_line']}: {kind} {i} serves {item}, which is not listed under Services")
                elif kind in FEE_KINDS and item not in hotel.ingredients:
                    rep.error(path, f"line {row['_line']}: {kind} {i} takes its fee from ingredient {item}, which does not exist")
        recs_m = hotel.machines
        # The customer factory keeps one machine per stage of a visit.
        for field, kinds in STAGE_KINDS.items():
            found = sorted(m for m, k in hotel.kinds.items() if k in kinds)
            if len(found) > 1:
                rep.error(path, f"Hotel {hid}: machines {found} all serve {field}; the guests use only one of them")
        # Services: the picture over a waiting guest, and what the value-paying machines pay.
        for sid, row in sections["services"].items():
            ings = cell_ints(rep, path, row, "ingredients")
            for ing in ings:
                if ing not in hotel.ingredients:
                    rep.error(path, f"line {row['_line']}: service {sid} uses {ing}, which is not an ingredient of hotel {hid}")
            hotel.services[sid] = ings
            m = cell_int(rep, path, row, "machine")
            if hotel.kinds.get(m) not in SERVICE_KINDS:
                rep.error(path, f"line {row['_line']}: service {sid} names machine {m}, which is no service machine")
            elif hotel.machine_rows[m].get("_item") != sid:
                rep.error(path, f"line {row['_line']}: service {sid} but machine {m} serves {hotel.machine_rows[m].get('_item')}")
            elif hotel.kinds[m] not in FEE_KINDS and not ings:
                rep.error(path, f"line {row['_line']}: machine {m} pays the value of {sid}, which has no ingredients")
            if sid in sections["products"]:
                rep.error(path, f"line {row['_line']}: id {sid} is also a product; a service cannot be ordered")
        # Refill stations: the supply they take, the machine they fill, and who makes it.
        for i, row in sections["machines"].items():
            if hotel.kinds.get(i) != "SouvenirRefillMachine":
                continue
            supply, filled = row.get("_item"), row.get("_input")
            if hotel.kinds.get(filled) not in REFILLED_KINDS:
                rep.error(path, f"line {row['_line']}: refill station {i} must fill a Fireplace or SouvenirStall, got {filled}")
                continue
            if hotel.machine_rows[filled].get("_item") != supply:
                rep.error(path, f"line {row['_line']}: refill station {i} takes {supply} but machine {filled} is refilled by {hotel.machine_rows[filled].get('_item')}")
            if supply not in sections["supplies"]:
                rep.error(path, f"line {row['_line']}: the supply {supply} is not listed under Supplies")
            elif i in recs_m and filled in recs_m:
                opens = [recs_m[m]["unlock"] for m in makers.get(supply, []) if m in recs_m]
                if recs_m[i]["unlock"] > recs_m[filled]["unlock"]:
                    rep.error(path, f"line {row['_line']}: refill station {i} unlocks at {recs_m[i]['unlock']}, after machine {filled} ({recs_m[filled]['unlock']})")
                if not opens:
                    rep.error(path, f"line {row['_line']}: nothing makes the supply {supply}")
                elif min(opens) > recs_m[filled]["unlock"]:
                    rep.error(path, f"line {row['_line']}: machine {filled} opens at {recs_m[filled]['unlock']}, its supply {supply} only at {min(opens)}")
        for m, kind in hotel.kinds.items():
            if kind in REFILLED_KINDS and not any(
                    hotel.kinds.get(i) == "SouvenirRefillMachine" and r.get("_input") == m
                    for i, r in hotel.machine_rows.items()):
                rep.error(path, f"Hotel {hid}: nothing refills machine {m}; it starts every level empty")
        # Supplies: made by a producer, first there when that producer is.
        for sid, row in sections["supplies"].items():
            opens = [recs_m[m]["unlock"] for m in makers.get(sid, []) if m in recs_m]
            if not opens:
                rep.error(path, f"line {row['_line']}: no machine makes supply {sid}")
            elif cell_int(rep, path, row, "unlock") != min(opens):
                rep.error(path, f"line {row['_line']}: supply {sid} is first made at level {min(opens)}, the table says {row.get('unlock')}")
        # Potted items: a shelf gives a fixed number per level; a converter makes more.
        for pid, ms in makers.items():
            shelves = [m for m in ms if hotel.kinds.get(m) == "FlowerPotSpawn"]
            if shelves:
                hotel.pot_places[pid] = shelves[0]
                if len(shelves) < len(ms):
                    hotel.repotters.add(pid)
                if not any(hotel.kinds.get(m) == "FlowerPotRoom" and r.get("_item") == pid
                           for m, r in hotel.machine_rows.items()):
                    rep.error(path, f"Hotel {hid}: product {pid} cannot be delivered: no FlowerPotRoom holds it")
        for i, row in sections["machines"].items():
            if hotel.kinds.get(i) != "TakeAwayMachine":
                continue
            src = row.get("_input")
            if hotel.kinds.get(src) not in TAKE_AWAY_SOURCES:
                rep.error(path, f"line {row['_line']}: take-away station {i} must name an AutoCooker or WaterManualMachine, got {src}")
            elif i in recs_m and src in recs_m and recs_m[i]["unlock"] != recs_m[src]["unlock"]:
                rep.error(path, f"line {row['_line']}: take-away station {i} unlocks at {recs_m[i]['unlock']}, its machine {src} at {recs_m[src]['unlock']}")
        desks = [i for i, k in hotel.kinds.items() if k == "ReceptionDesk"]
        if len(desks) != 1:
            rep.error(path, f"Hotel {hid}: needs exactly one ReceptionDesk machine, found {len(desks)}")
        else:
            desk = recs_m.get(desks[0])
            if desk and (desk["unlock"] != 1 or desk["count"][0] != -2):
                rep.error(path, f"Hotel {hid}: the reception desk must be there from level 1 and mark its count with -2")
        cleaners = [i for i, k in hotel.kinds.items() if k == "CleanRoom"]
        if hotel.rooms and not cleaners:
            rep.error(path, f"Hotel {hid}: rooms get dirty but there is no CleanRoom station")
        elif hotel.rooms:
            first_room = min(r["unlock"] for r in hotel.rooms.values())
            if min(recs_m[c]["unlock"] for c in cleaners if c in recs_m) > first_room:
                rep.error(path, f"Hotel {hid}: the cleaning station unlocks after the first room")
        # Products: ingredients exist, one maker each, unlock level follows the chain.
        prows = sections["products"]
        for pid, row in prows.items():
            ings = cell_ints(rep, path, row, "ingredients")
            for ing in ings:
                if ing not in hotel.ingredients:
                    rep.error(path, f"line {row['_line']}: product {pid} uses {ing}, which is not an ingredient of hotel {hid}")
            hotel.products[pid] = {"ingredients": ings, "unlock": None, "row": row}
            if pid not in makers:
                rep.error(path, f"line {row['_line']}: no machine makes product {pid}")

        def unlock_of(pid, depth=0):
            p = hotel.products.get(pid)
            if p is None or depth > 10:
                return None
            if p["unlock"] is not None:
                return p["unlock"]
            best = None
            for m in makers.get(pid, []):
                u = maker_unlock(pid, m, p, depth)
                if u is not None and (best is None or u < best):
                    best = u
            p["unlock"] = best
            return best

        def input_unlock(iid, depth):
            if iid in hotel.products:
                return unlock_of(iid, depth + 1)
            # A wilted pot comes from the window pots that hold the fresh one.
            places = [recs_m[m]["unlock"] for m, r in hotel.machine_rows.items()
                      if hotel.kinds.get(m) == "FlowerPotRoom" and r.get("_input") == iid and m in recs_m]
            return min(places) if places else None

        def maker_unlock(pid, m, p, depth):
            if m not in recs_m:
                return None
            levels = [recs_m[m]["unlock"]]
            levels += [hotel.ingredients[g]["unlock"] for g in p["ingredients"] if g in hotel.ingredients]
            kind = hotel.kinds[m]
            if kind in NEEDS_INPUT:
                inp = input_unlock(hotel.machine_rows[m].get("_input"), depth)
                if inp is None:
                    return None
                levels.append(inp)
            if kind in TAKE_AWAY_SOURCES:
                stations = [recs_m[t]["unlock"] for t, r in hotel.machine_rows.items()
                            if hotel.kinds.get(t) == "TakeAwayMachine" and r.get("_input") == m and t in recs_m]
                if not stations:
                    rep.error(path, f"Hotel {hid}: nothing collects the stock of machine {m}")
                    return None
                levels.append(min(stations))
            if kind == "FlowerPotSpawn":
                places = [recs_m[t]["unlock"] for t, r in hotel.machine_rows.items()
                          if hotel.kinds.get(t) == "FlowerPotRoom" and r.get("_item") == pid and t in recs_m]
                if not places:
                    return None
                levels.append(min(places))
            return max(levels)

        for pid, row in prows.items():
            u = unlock_of(pid)
            stated = cell_int(rep, path, row, "unlock")
            if u is not None and stated != u:
                rep.error(path, f"line {row['_line']}: product {pid} is first playable at level {u}, the table says {stated}")
        # The schedule lists what each level brings, and nothing else.
        want = {}
        for i, rec in list(hotel.rooms.items()) + list(hotel.ingredients.items()) + list(hotel.machines.items()):
            want.setdefault(rec["unlock"], set()).add(i)
        for pid, p in hotel.products.items():
            if p["unlock"] is not None:
                want.setdefault(p["unlock"], set()).add(pid)
        have = {}
        for row in tables.get("unlock schedule", []):
            L = cell_int(rep, path, row, "level")
            if L is None:
                continue
            have[L] = {int(x) for x in re.findall(r"\b\d{3,}\b", row.get("new", ""))}
        if "unlock schedule" not in tables:
            rep.error(path, f"Hotel {hid}: no \"### Unlock schedule\" table")
        else:
            for L in sorted(set(want) | set(have)):
                if want.get(L, set()) != have.get(L, set()):
                    rep.error(path, f"Hotel {hid} schedule, level {L}: lists {sorted(have.get(L, set()))}, the tables give {sorted(want.get(L, set()))}")
    return shared_items


# ---------------------------------------------------------------- levels

def level_bounds(hotel, lvl):
    """Most coins, likes, happy and checked-in guests that a level can give."""
    L = lvl["id"]
    unlocked_rooms = [r for r in hotel.rooms.values() if r["unlock"] <= L]

    def room_pay(r):
        lv = hotel.recommended_level(r["id"], L)
        return hotel.value_at(r["checkInRewards"], lv) + hotel.value_at(r["checkoutReward"], lv)

    best_room = max((room_pay(r) for r in unlocked_rooms), default=0)
    coins = 0
    likes = 0
    for c in lvl["customers"]:
        coins += best_room
        likes += 2 + max(c["totalOrder"], 0)  # check-in wait, each order, check-out wait
        for field in STAGE_KINDS:
            if c.get(field, 0) != 0 and (field == "preCheckIn" or c.get(field, 0) > 0):
                likes += 1
                coins += stage_pay(hotel, field, L)
    flat = [i for g in lvl["orders"] for i in g["orderIds"]]
    total_orders = sum(max(c["totalOrder"], 0) for c in lvl["customers"])
    if flat:
        coins += sum(hotel.product_value(flat[k % len(flat)], L) for k in range(total_orders))
    guests = len(lvl["customers"])
    return {0: coins, 1: likes, 2: guests, 3: guests}, total_orders


def stage_pay(hotel, field, L):
    best = 0
    for m, kind in hotel.kinds.items():
        if kind not in STAGE_KINDS[field]:
            continue
        if m not in hotel.machines or hotel.machines[m]["unlock"] > L:
            continue
        item = hotel.machine_rows[m].get("_item")
        if kind in FEE_KINDS:
            if item in hotel.ingredients:
                lv = hotel.recommended_level(m, L)
                best = max(best, hotel.value_at(hotel.ingredients[item]["golds"], lv))
        else:
            best = max(best, hotel.ingredients_value(hotel.services.get(item, []), L))
    return best


def load_levels(rep, assets, hotels):
    folder = os.path.join(assets, "LevelsData")
    levels = {}
    try:
        names = sorted(n for n in os.listdir(folder) if n.endswith(".json"))
    except OSError:
        rep.error(folder, "missing folder")
        return levels
    for name in names:
        path = os.path.join(folder, name)
        if "level_" not in name:
            rep.warn(path, "level files are named level_C_L.json")
        data = load_json(rep, path)
        if data is None or not check_record(rep, path, "level", data, "LevelData"):
            continue
        key = (data["chapter"], data["id"])
        if key in levels:
            rep.error(path, f"level {key[0]}_{key[1]} also defined in {os.path.basename(levels[key][0])}")
            continue
        if name != f"level_{key[0]}_{key[1]}.json":
            rep.error(path, f"holds level {key[0]}_{key[1]}; name it level_{key[0]}_{key[1]}.json")
        if key[0] not in hotels:
            rep.error(path, f"chapter {key[0]} has no hotel table")
            continue
        levels[key] = (path, data)
    for hid, hotel in hotels.items():
        ids = sorted(i for c, i in levels if c == hid)
        hotel.level_count = len(ids)
        if ids != list(range(1, len(ids) + 1)):
            rep.error(folder, f"hotel {hid}: level ids must run 1..N without gaps; found {ids}")
        if not ids:
            rep.error(folder, f"hotel {hid} has no levels")
        elif hotel.data["requirement"] > len(ids):
            rep.error(hotel.path, f"requirement {hotel.data['requirement']} but only {len(ids)} levels")
    return levels


def check_level(rep, path, lvl, hotel, summary):
    L = lvl["id"]
    scene = hotel.data["sceneName"] + lvl["suffix"]
    if scene != f"Hotel_{lvl['chapter']}_{L}":
        rep.error(path, f"scene name \"{scene}\" should be \"Hotel_{lvl['chapter']}_{L}\"")
    if lvl["limitTime"] <= 0:
        rep.error(path, "limitTime must be above 0")
    elif not 45 <= lvl["limitTime"] <= 300:
        rep.warn(path, f"limitTime {lvl['limitTime']} s is far from the usual 90-180 s")
    if lvl.get("difficulty", 0) < 0:
        rep.error(path, "difficulty must not be negative")
    if lvl["objectiveId"] not in OBJECTIVES:
        rep.error(path, f"objectiveId {lvl['objectiveId']} is none of 0..3; the level could never be won")
    if lvl["objective"] <= 0:
        rep.error(path, "objective must be above 0")
    if lvl.get("maxQueueCount", 4) < 1:
        rep.error(path, "maxQueueCount below 1 stops every guest from coming")
    conds = lvl["conditions"]
    for c in conds:
        if c not in CONDITIONS:
            rep.error(path, f"condition {c} is none of 0, 1, 2")
    if len(set(conds)) != len(conds):
        rep.error(path, "a condition is listed twice")
    if lvl["orderInterval"] < 0:
        rep.error(path, "orderInterval must not be negative")
    customers = lvl["customers"]
    if len(customers) < 3:
        rep.error(path, "a second chance adds up to 3 of the level's guests; list at least 3")
    arrive = 0.0
    for n, c in enumerate(customers):
        where = f"customers[{n}]"
        if c.get("appearDelay", 5) < 0:
            rep.error(path, f"{where}: appearDelay must not be negative")
        arrive += c.get("appearDelay", 5)
        room = hotel.rooms.get(c["roomId"])
        if room is None:
            rep.error(path, f"{where}: room {c['roomId']} is not a room of hotel {hotel.id}")
        elif room["unlock"] > L:
            rep.error(path, f"{where}: room {c['roomId']} ({room['name']}) only opens at level {room['unlock']}")
        if c["totalOrder"] < 0:
            rep.error(path, f"{where}: totalOrder must not be negative")
        elif c["totalOrder"] > 4:
            rep.warn(path, f"{where}: {c['totalOrder']} orders keep a room busy for a long time")
        for field, kinds in STAGE_KINDS.items():
            v = c.get(field, 0)
            wants = v != 0 if field == "preCheckIn" else v > 0
            if not wants:
                continue
            ok = [m for m, k in hotel.kinds.items()
                  if k in kinds and m in hotel.machines and hotel.machines[m]["unlock"] <= L]
            if not ok:
                rep.error(path, f"{where}: {field} needs a {' or '.join(sorted(kinds))} open at level {L}")
    if arrive > lvl["limitTime"] - 30:
        rep.warn(path, f"the last guest arrives at {arrive:.0f} s or later, too late to be served in {lvl['limitTime']} s")
    total_orders = sum(max(c["totalOrder"], 0) for c in customers)
    flat = []
    for g, group in enumerate(lvl["orders"]):
        if not group["orderIds"]:
            rep.error(path, f"orders[{g}] is empty")
        for pid in group["orderIds"]:
            flat.append(pid)
            p = hotel.products.get(pid)
            if p is None:
                rep.error(path, f"orders[{g}]: {pid} is not a product of hotel {hotel.id}")
            elif p["unlock"] is not None and p["unlock"] > L:
                rep.error(path, f"orders[{g}]: product {pid} ({p['row'].get('name')}) is only made from level {p['unlock']}")
    if total_orders > 0 and not flat:
        rep.error(path, f"guests place {total_orders} orders but the level has none")
    # A shelf starts the level with one pot per open place; only a repotting machine makes more.
    for pid, shelf in hotel.pot_places.items():
        wanted = sum(1 for k in range(total_orders) if flat and flat[k % len(flat)] == pid)
        if not wanted:
            continue
        repot = any(hotel.kinds.get(m) in PRODUCERS and r.get("_item") == pid and m in hotel.machines
                    and hotel.machines[m]["unlock"] <= L for m, r in hotel.machine_rows.items())
        rec = hotel.machines.get(shelf)
        if rec and not repot:
            places = hotel.value_at(rec["count"], hotel.recommended_level(shelf, L))
            if wanted > places:
                rep.error(path, f"guests order {pid} {wanted} times but the shelf holds {places} and nothing makes more")
    bounds, _ = level_bounds(hotel, lvl)
    oid = lvl["objectiveId"]
    if oid in bounds:
        top = bounds[oid]
        if lvl["objective"] > top:
            rep.error(path, f"objective {lvl['objective']} {OBJECTIVES[oid]} is more than the level can give ({top})")
        elif top and lvl["objective"] > 0.9 * top:
            rep.warn(path, f"objective {lvl['objective']} {OBJECTIVES[oid]} leaves almost no slack (most {top})")
    summary.append((lvl["chapter"], L, lvl["limitTime"], oid, lvl["objective"], bounds.get(oid, 0),
                    len(customers), total_orders, conds, sorted(set(flat)), arrive))


# ---------------------------------------------------------------- scenes

def scene_components(objects, out, path=""):
    for o in objects or []:
        if not isinstance(o, dict):
            continue
        name = f"{path}/{o.get('name', '?')}" if path else str(o.get("name", "?"))
        for c in o.get("components", []) or []:
            if isinstance(c, dict):
                out.append((name, c))
        scene_components(o.get("children"), out, name)


def check_scene(rep, assets, hotel):
    """The hotel's level scene places the machines of its table with the catalogue's items."""
    path = os.path.join(assets, "scenes", hotel.data["sceneName"] + ".json")
    if not os.path.exists(path):
        rep.warn(path, "no level scene for this hotel")
        return
    scene = load_json(rep, path)
    if not isinstance(scene, dict):
        return
    comps = []
    scene_components(scene.get("objects"), comps)
    by_object = {name: c for name, c in comps if isinstance(c.get("id"), int) and c.get("type") in MACHINE_KINDS}
    placed = set()
    for name, c in comps:
        kind = c.get("type")
        if kind == "RestRoom":
            rid = c.get("id")
            placed.add(rid)
            if rid not in hotel.rooms:
                rep.error(path, f"{name}: room {rid} is not a room of hotel {hotel.id}")
            clean = c.get("cleanRoomId")
            if hotel.kinds.get(clean) != "CleanRoom":
                rep.error(path, f"{name}: cleanRoomId {clean} is not a cleaning station")
            elif c.get("cleanItemId") != hotel.machine_rows[clean].get("_item"):
                rep.error(path, f"{name}: cleanItemId {c.get('cleanItemId')} but station {clean} hands out {hotel.machine_rows[clean].get('_item')}")
            continue
        if kind == "CustomerFactory":
            desk = c.get("receiptTableId")
            if hotel.kinds.get(desk) != "ReceptionDesk":
                rep.error(path, f"{name}: receiptTableId {desk} is not the reception desk")
            continue
        if kind not in MACHINE_KINDS or not isinstance(c.get("id"), int):
            continue
        mid = c["id"]
        placed.add(mid)
        row = hotel.machine_rows.get(mid)
        if row is None:
            rep.error(path, f"{name}: machine {mid} is not in the catalogue of hotel {hotel.id}")
            continue
        if row.get("kind") != kind:
            rep.error(path, f"{name}: a {kind}, but the catalogue lists {mid} as a {row.get('kind')}")
            continue
        item, inp = row.get("_item"), row.get("_input")
        if kind == "CheeseMachine":
            if c.get("itemId") != [item] or c.get("conditionItemId") != [inp]:
                rep.error(path, f"{name}: turns {c.get('conditionItemId')} into {c.get('itemId')}, the catalogue says [{inp}] into [{item}]")
        elif kind in POT_KINDS:
            if c.get("freshItemId") != item or c.get("rottenItemId") != inp:
                rep.error(path, f"{name}: pots {c.get('freshItemId')}/{c.get('rottenItemId')}, the catalogue says {item}/{inp}")
        elif kind == "TakeAwayMachine":
            src = by_object.get(c.get("productionObject"))
            if not src or src.get("id") != inp:
                rep.error(path, f"{name}: collects from {c.get('productionObject')}, the catalogue says machine {inp}")
        elif kind == "SouvenirRefillMachine":
            target = by_object.get(c.get("refillMachine"))
            if c.get("itemId") != item or not target or target.get("id") != inp:
                rep.error(path, f"{name}: takes {c.get('itemId')} to {c.get('refillMachine')}, the catalogue says {item} to machine {inp}")
        elif item is not None and c.get("itemId") != item:
            rep.error(path, f"{name}: itemId {c.get('itemId')}, the catalogue says {item}")
        if kind in ("ToppingMachine", "AutoCooker") and c.get("conditionItemId") != inp:
            rep.error(path, f"{name}: needs {c.get('conditionItemId')}, the catalogue says {inp}")
        if kind in SERVICE_KINDS and hotel.kinds.get(c.get("receiptTableId")) != "ReceptionDesk":
            rep.error(path, f"{name}: receiptTableId {c.get('receiptTableId')} is not the reception desk")
    for mid, kind in hotel.kinds.items():
        if kind != "ReceptionDesk" and mid not in placed:
            rep.error(path, f"machine {mid} ({hotel.machine_rows[mid].get('name')}) is not in the scene")
    for rid in hotel.rooms:
        if rid not in placed:
            rep.error(path, f"room {rid} is not in the scene")
    # Every item a guest can want, the assistant can carry or a sign can show has its template.
    foods, pictures = {}, set()
    template_comps = []
    templates = scene.get("templates") if isinstance(scene.get("templates"), dict) else {}
    scene_components([t for t in templates.values() if isinstance(t, dict)], template_comps)
    for name, c in template_comps:
        base = c.get("foodBase") if isinstance(c.get("foodBase"), dict) else {}
        if c.get("type") == "Food":
            foods[base.get("foodId")] = c.get("isThrowable", True)
        elif c.get("type") == "HotelProduct":
            pictures.add(base.get("foodId"))
    for pid, p in hotel.products.items():
        if pid not in pictures:
            rep.error(path, f"product {pid} has no picture template")
        if pid not in foods:
            rep.error(path, f"product {pid} has no carried-item template")
        elif pid in hotel.pot_places and foods[pid]:
            rep.error(path, f"potted product {pid} must not be throwable: it goes on the room's window pot")
    for sid in hotel.services:
        if sid not in pictures:
            rep.error(path, f"service {sid} has no picture template")
    for rid in hotel.rooms:
        if rid not in pictures:
            rep.error(path, f"room {rid} has no sign template")
    for mid, row in hotel.machine_rows.items():
        if hotel.kinds.get(mid) in ("CleanRoom", "SouvenirRefillMachine", "KebabMachine", "FloatStorage") and row.get("_item") not in foods:
            rep.error(path, f"the item {row.get('_item')} of machine {mid} has no carried-item template")


# ---------------------------------------------------------------- small tables

def check_boosts(rep, assets, hotels, levels):
    path = os.path.join(assets, "boost_data.json")
    data = load_json(rep, path)
    if data is None or not check_record(rep, path, "boost table", data, "BoostWrap"):
        return
    seen = set()
    for n, b in enumerate(data["boosts"]):
        where = f"boosts[{n}]"
        if b["id"] not in BOOST_TYPES:
            rep.error(path, f"{where}: id {b['id']} is not a boost kind")
        elif b["id"] in seen:
            rep.error(path, f"{where}: boost {BOOST_TYPES[b['id']]} listed twice")
        seen.add(b["id"])
        m = re.fullmatch(r"(\d+)_(\d+)", b["unlock"])
        if not m:
            rep.error(path, f"{where}: unlock \"{b['unlock']}\" is not C_L")
        else:
            c, lv = int(m.group(1)), int(m.group(2))
            if c not in hotels:
                rep.error(path, f"{where}: unlock names hotel {c}, which does not exist")
            elif (c, lv) not in levels:
                rep.error(path, f"{where}: unlock names level {c}_{lv}, which does not exist")
        if not b["name"].strip():
            rep.error(path, f"{where}: empty name")
    for t, name in BOOST_TYPES.items():
        if t not in seen:
            rep.error(path, f"boost {name} ({t}) is missing")


def check_helpers(rep, assets):
    path = os.path.join(assets, "guarantee_pass_data.json")
    data = load_json(rep, path)
    if data is None or not check_record(rep, path, "helper table", data, "PassHelper"):
        return
    rows = {}
    for n, h in enumerate(data["passHelpers"]):
        where = f"passHelpers[{n}]"
        if h["id"] in rows:
            rep.error(path, f"{where}: id {h['id']} listed twice; only the first is read")
            continue
        rows[h["id"]] = h
        if not 0 <= h["id"] <= 4:
            rep.warn(path, f"{where}: id {h['id']} is never read (loss streaks of 5 and more use id 4)")
        for key in ("speedMult", "maxQueue", "orderIntervalPlus", "greenTimePlus"):
            if h[key] < 0:
                rep.error(path, f"{where}: {key} must not be negative")
        if not 0 <= h["workTimeMult"] <= 90:
            rep.error(path, f"{where}: workTimeMult {h['workTimeMult']} would make work times vanish or grow")
        if h["speedMult"] > 100:
            rep.warn(path, f"{where}: speedMult {h['speedMult']} more than doubles the walking speed")
        if h["maxQueue"] != 0:
            rep.warn(path, f"{where}: maxQueue {h['maxQueue']} replaces every level's queue size, also raising small ones")
    for i in range(5):
        if i not in rows:
            rep.error(path, f"no entry for {i} losses in a row; every loss streak 0..4 needs one")
    prev = None
    for i in range(5):
        h = rows.get(i)
        if h is None:
            continue
        if prev is not None:
            for key in ("speedMult", "orderIntervalPlus", "workTimeMult", "greenTimePlus"):
                if h[key] < prev[key]:
                    rep.warn(path, f"id {i}: {key} helps less than after {i - 1} losses")
        prev = h


# ---------------------------------------------------------------- main

def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    ap.add_argument("--quiet", action="store_true", help="print problems only")
    args = ap.parse_args(argv)
    assets = os.path.abspath(args.assets)
    rep = Report(assets)

    hotels = load_hotels(rep, assets)
    levels = load_levels(rep, assets, hotels)
    for hotel in hotels.values():
        check_recommends(rep, hotel)
    catalogue_path = os.path.join(assets, "CONTENT.md")
    cat = parse_catalogue(rep, catalogue_path)
    check_catalogue(rep, catalogue_path, cat, hotels)
    for hotel in hotels.values():
        check_scene(rep, assets, hotel)
    summary = []
    for (c, i), (path, lvl) in sorted(levels.items()):
        check_level(rep, path, lvl, hotels[c], summary)
    check_boosts(rep, assets, hotels, levels)
    check_helpers(rep, assets)

    if not args.quiet:
        for hid, hotel in sorted(hotels.items()):
            d = hotel.data
            print(f"hotel {hid} \"{d['hotelName']}\": {len(d['rooms'])} rooms, "
                  f"{len(d['ingredients'])} ingredients, {len(d['machines'])} machines, "
                  f"{len(hotel.products)} products, {hotel.level_count} levels")
        print("level  time  objective                 guests orders conditions products          last guest")
        for c, i, t, oid, obj, top, g, o, conds, prods, arrive in summary:
            goal = f"{obj} {OBJECTIVES.get(oid, '?')}"
            share = f"({100 * obj // top}% of {top})" if top else ""
            print(f"{c}_{i:<4} {t:>4}  {goal:<17}{share:<13}{g:>3} {o:>6}  "
                  f"{','.join(map(str, conds)) or '-':<10} {','.join(map(str, prods)):<17} {arrive:5.0f} s")
        for hid in sorted(hotels):
            used_o = sorted({s[3] for s in summary if s[0] == hid})
            used_c = sorted({c for s in summary if s[0] == hid for c in s[8]})
            print(f"hotel {hid}: objectives used {used_o}, conditions used {used_c}")
    print(f"{len(hotels)} hotels, {len(levels)} levels: {rep.errors} errors, {rep.warnings} warnings")
    return 1 if rep.errors else 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except Exception:  # a fault of this script, not of the content: keep it apart
        import traceback
        traceback.print_exc()
        sys.exit(2)
