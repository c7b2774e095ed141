#!/usr/bin/env python3
"""Writes the tutorials' content: the gameplay tutorial events (assets/tutorials/events.json),
the overlay and card templates (assets/templates/Tutorial_*.json and the others named
below), the prepared first levels (assets/scenes/Hotel_1_N.json) and the English texts
(assets/strings/en/tutorials.json). Run it after changing a step or a text and commit
what it writes."""
import json
import os

from scene_parts import CREAM, INK, fill, image, obj, rect, text

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
DIM = [0, 0, 0, 0.55]
CLEAR = [1, 1, 1, 0]
ACCENT = [0.95, 0.55, 0.18, 1]

# Message numbers as the bus numbers them.
ON_GAME_START, ON_CUSTOMER_BECAME_FIRST, ON_CUSTOMER_ORDER, ON_FULL_HAND = 0, 5, 9, 14

TEXTS = {}


def say(key, words):
    TEXTS[key] = words
    return key


def panel(path, key, tap_hint):
    """The dialog box; the pointer keeps it clear of the target."""
    children = [obj("Text", fill(18), text("", 26))]
    if tap_hint:
        children[0]["components"][0] = rect((0, 0), (1, 1), (0, 10), (-36, -46))
        children.append(obj("TapHint", rect((1, 0), (1, 0), (-18, 10), (360, 30), (1, 0)),
                            text(say("tut_tap_continue", "Tap to continue"), 18, [0.45, 0.45, 0.5, 1], False, 5)))
    return obj("Panel", rect((0.5, 1), (0.5, 1), (0, -24), (780, 150), (0.5, 1)),
               image("roundrect", CREAM, False),
               children=[obj("Accent", rect((0, 0), (0, 1), (0, 0), (10, 0), (0, 0.5)), image("rect", ACCENT))]
               + children)


def greeting(root, name, key, words, target="", delay=0.0, hole=(0, 0), forward=True):
    """A dialog that freezes the game; with a target only a tap on it goes on."""
    say(key, words)
    p = f"Steps/{name}"
    pointer = obj("Pointer", fill(),
                  {"type": "TutorialPointer", "targetPath": target, "holeSize": {"x": hole[0], "y": hole[1]},
                   "forwardTap": forward,
                   "dimTop": f"{p}/Pointer/DimTop", "dimBottom": f"{p}/Pointer/DimBottom",
                   "dimLeft": f"{p}/Pointer/DimLeft", "dimRight": f"{p}/Pointer/DimRight",
                   "hand": f"{p}/Pointer/Hand", "tapArea": f"{p}/Pointer/TapArea", "panel": f"{p}/Panel"},
                  children=[
                      obj("DimTop", rect((0, 0), (0, 0), (0, 0), (0, 0), (0, 0)), image("rect", DIM, True)),
                      obj("DimBottom", rect((0, 0), (0, 0), (0, 0), (0, 0), (0, 0)), image("rect", DIM, True)),
                      obj("DimLeft", rect((0, 0), (0, 0), (0, 0), (0, 0), (0, 0)), image("rect", DIM, True)),
                      obj("DimRight", rect((0, 0), (0, 0), (0, 0), (0, 0), (0, 0)), image("rect", DIM, True)),
                      obj("TapArea", rect((0, 0), (0, 0), (0, 0), (0, 0), (0, 0)), image("rect", CLEAR, True),
                          {"type": "Button", "transition": 0,
                           "clickActions": [{"method": "TutorialPointer.OnClickTarget", "target": f"{p}/Pointer"}]}),
                      obj("Hand", rect((0, 0), (0, 0), (0, 0), (84, 84), (0, 0)), image("\U0001F447", [1, 1, 1, 1])),
                  ])
    return obj(name, fill(),
               {"type": "GreetingTutorialState", "key": key, "dialog": f"{p}/Panel/Text", "delay": delay,
                "appearDuration": 0.2, "disappearDuration": 0},
               children=[pointer, panel(p, key, not target)])


def bubble(name, key, words, seconds):
    """A speech bubble shown while the game runs on."""
    say(key, words)
    p = f"Steps/{name}"
    box = panel(p, key, False)
    box["components"][1]["raycastTarget"] = False
    return obj(name, fill(),
               {"type": "BubbleTutorialState", "key": key, "dialog": f"{p}/Panel/Text", "delay": seconds,
                "childs": [f"{p}/Panel"], "appearDuration": 0.2, "disappearDuration": 0},
               children=[box])


def wait_message(name, message, delay=0.0):
    return obj(name, {"type": "DelayTutorialState", "messageType": message, "delay": delay,
                      "appearDuration": 0, "disappearDuration": 0})


def wait_for(name, situation, delay=0.0):
    return obj(name, {"type": "SituationTutorialState", "situation": situation, "delay": delay,
                      "appearDuration": 0, "disappearDuration": 0})


def overlay(name, steps):
    return {"name": name, "components": [
        {"type": "Canvas", "sortingOrder": 60}, {"type": "TutorialCameraAssign"},
        {"type": "TutorialOverlay", "steps": "Steps", "complete": "Complete"}],
        "children": [
            obj("Steps", fill(), {"type": "ScreenStateMachine", "defaultState": steps[0]["name"]}, children=steps),
            obj("Complete", {"type": "TutorialCompleteNotification"}, active=False),
        ]}


def tutorial_1_1():
    # The first level teaches one guest's whole stay, step by step.
    return overlay("Tutorial_1_1", [
        greeting(None, "TutWelcome", "tut_1_1_welcome",
                 "Welcome to Sunny Bay Inn! Guests come to stay: give each a room, bring what they ask for "
                 "and take their payment when they leave."),
        wait_message("TutWaitGuest", ON_CUSTOMER_BECAME_FIRST, 0.3),
        greeting(None, "TutCheckIn", "tut_1_1_checkin",
                 "A guest is waiting at the front desk. Tap the check-in line to check them in.",
                 "Reception/CheckInLine"),
        greeting(None, "TutRoom", "tut_1_1_room",
                 "Now tap a free room. The guest walks there and settles in.", "Room_1201"),
        wait_message("TutWaitOrder", ON_CUSTOMER_ORDER, 0.6),
        greeting(None, "TutWater", "tut_1_1_water",
                 "The bubble over the room shows what the guest wants: water. Tap the water cooler to take a glass.",
                 "WaterCooler"),
        greeting(None, "TutServe", "tut_1_1_serve",
                 "Now tap the room to bring the water. Your assistant goes to each place in the order you tap.",
                 "Room_1201"),
        bubble("TutPatience", "tut_1_1_patience",
               "Every guest has a patience clock: green is fine, yellow means hurry, red means they are about "
               "to walk out!", 6),
        wait_for("TutWaitCheckOut", "guest_at_checkout", 0.3),
        greeting(None, "TutCheckOut", "tut_1_1_checkout",
                 "The guest is done and waits at the desk to pay. Tap the check-out line to take the coins.",
                 "Reception/CheckOutLine"),
        wait_for("TutWaitDirty", "room_dirty", 0.3),
        greeting(None, "TutLinen", "tut_1_1_linen",
                 "The room is messy now and no guest can take it. Tap the linen cupboard for clean sheets.",
                 "LinenCupboard"),
        greeting(None, "TutClean", "tut_1_1_clean",
                 "Then tap the messy room to make it ready for the next guest.", "Room_1201"),
        bubble("TutGoal", "tut_1_1_goal",
               "Well done! Keep serving guests like this until you reach the goal before the time runs out.", 6),
    ])


def tutorial_1_2():
    # Level 1_2 opens with a messy room (set up by the level's scene).
    return overlay("Tutorial_1_2", [
        wait_for("TutWaitSetUp", "room_dirty"),
        greeting(None, "TutDirtyStart", "tut_1_2_dirty",
                 "A room was left messy. Clean it before guests arrive: tap the linen cupboard, then the room.",
                 "LinenCupboard"),
        greeting(None, "TutDirtyRoom", "tut_1_2_dirty_room", "Now tap the messy room.", "Room_1202"),
    ])


def order_tutorial(name, key, words, target, then_key, then_words):
    return overlay(name, [
        greeting(None, "TutOrder", key, words, target),
        bubble("TutDeliver", then_key, then_words, 5),
    ])


def condition_tutorial(name, key, words):
    return overlay(name, [greeting(None, "TutCondition", key, words)])


def hands_tutorial():
    return overlay("Tutorial_FullHand", [
        greeting(None, "TutHands", "tut_hands_full",
                 "Your assistant carries two things at most. Bring them to the rooms that asked for them, or tap a "
                 "hand at the bottom left to throw away what nobody needs."),
    ])


def booster_tutorial():
    t = overlay("BoosterTutorial", [
        greeting(None, "TutBoost", "tut_boost",
                 "Boosts help you in a level: tap one to pick it before you play. The number shows how many you have.",
                 "SubCanvas/PlayPanelState/Panel/Boosts", forward=False),
    ])
    t["components"].append({"type": "BoosterTutorial"})
    return t


def free_booster_tutorial():
    t = overlay("FreeBoosterTutorial", [
        greeting(None, "TutFreeBoost", "tut_free_boost",
                 "Here is a Yummy Candy for free! In a level, tap it to make every waiting guest patient again."),
    ])
    # Its boost `type` keeps its default, the candy: in scene data "type" names the component.
    t["components"].append({"type": "FreeBoosterTutorial"})
    return t


def second_chance_tutorial():
    t = overlay("SecondChanceTutorial", [
        greeting(None, "TutSecondChance", "tut_second_chance",
                 "Not quite there! Your first second chance is free: tap here for more guests and more time.",
                 "LevelCanvas/SubStates/SecondChanceState/Panel/GemButton"),
    ])
    t["components"].append({"type": "SecondChanceTutorial"})
    return t


def machine_card():
    say("intro_got_it", "Got it")
    say("intro_new", "New!")
    return {"name": "MachineIntroCard", "components": [{"type": "Canvas", "sortingOrder": 62}], "children": [
        obj("Dim", fill(), image("rect", DIM, True)),
        obj("Card", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (620, 330)), image("roundrect", CREAM, True),
            {"type": "MachineIntroCard", "icon": "Card/Icon", "title": "Card/Title", "body": "Card/Body"},
            children=[
                obj("New", rect((0, 1), (0, 1), (24, -20), (120, 36), (0, 1)), image("roundrect", ACCENT),
                    children=[obj("Label", fill(), text("intro_new", 20, [1, 1, 1, 1], True))]),
                obj("Icon", rect((0, 1), (0, 1), (40, -70), (130, 130), (0, 1)), image("", [1, 1, 1, 1])),
                obj("Title", rect((0, 1), (1, 1), (190, -70), (-220, 52), (0, 1)), text("", 34, INK, True, 3)),
                obj("Body", rect((0, 1), (1, 1), (190, -126), (-220, 120), (0, 1)), text("", 22, INK, False, 0)),
                obj("GotIt", rect((0.5, 0), (0.5, 0), (0, 24), (220, 60), (0.5, 0)), image("roundrect", ACCENT, True),
                    {"type": "Button", "clickActions": [{"method": "MachineIntroCard.OnClickClose", "target": "Card"}]},
                    children=[obj("Label", fill(), text("intro_got_it", 26, [1, 1, 1, 1], True))]),
            ]),
    ]}


def passive_hand():
    return {"name": "PassiveHand", "components": [
        {"type": "SpriteRenderer", "emoji": "\U0001F447", "shape": "", "color": [1, 1, 1, 1],
         "size": {"x": 1, "y": 1}, "emojiSize": 1.0}]}


MACHINE_TEXTS = {
    "intro_machine": "Tap it to send your assistant here.",
    "intro_item_fallback": "it",
    "intro_WaterMachine": "Fills up with {0} by itself. Guests in their rooms ask for it: tap here to take one, "
                          "then tap the room.",
    "intro_KebabMachine": "Makes {0} when you tap it; wait for the clock, and your assistant carries it. "
                          "Guests in their rooms ask for it.",
    "intro_ToppingMachine": "Adds {0} to a dish your assistant carries. Guests who ask for the extra want it: "
                            "bring the dish here first.",
    "intro_WaterManualMachine": "Pours {0}, a few cups at a time. Guests in their rooms ask for it; tap it to fill "
                                "it up again when it runs dry.",
    "intro_TakeAwayMachine": "Guests pick up a takeaway here on their way out. Bring it what they ask for.",
    "intro_CleanRoom": "Gives clean linen. A room a guest left is messy: tap here, then tap the room.",
    "intro_WelcomeGate": "Guests stop here first when they arrive. Tap it to welcome them.",
    "intro_Fireplace": "Guests warm up here before they check in. Keep it going so they do not wait.",
    "intro_FloatStorage": "Guests leaving for the beach take a float here. Tap it to hand one out.",
    "intro_FlowerGarden": "Guests stroll here before they order. Tap it to serve them.",
    "intro_FlowerPotRoom": "Flower pots for the rooms: guests who ask for flowers want one.",
    "intro_FlowerPotSpawn": "Grows flower pots. Take one to the room that asks for flowers.",
    "intro_SouvenirStall": "Guests buy {0} here after their stay. Keep it stocked.",
    "intro_SouvenirRefillMachine": "Stocks {0} for the souvenir stall: tap it, then tap the stall.",
    "intro_TaxiMachine": "Guests leave by taxi here. Tap it to call their ride.",
    "intro_AutoCooker": "Cooks {0} by itself. Guests in their rooms ask for it: tap here to take one.",
    "intro_CheeseMachine": "Makes {0} for the dishes that need it. Guests in their rooms ask for it.",
    "intro_VirtualMachine": "Guests use it during their stay. Tap it when they wait for it.",
    "intro_WorkStationMachine": "Finishes a dish your assistant carries.",
}


# The same keys in French (the game speaks to the player with "tu").
FRENCH = {
    "tut_tap_continue": "Touche pour continuer",
    "tut_1_1_welcome": "Bienvenue au Sunny Bay Inn ! Des clients viennent séjourner : donne une chambre à chacun, "
                       "apporte ce qu'il demande et encaisse son paiement à son départ.",
    "tut_1_1_checkin": "Un client attend à la réception. Touche la file « Accueil » pour l'enregistrer.",
    "tut_1_1_room": "Touche maintenant une chambre libre. Le client s'y rend et s'installe.",
    "tut_1_1_water": "La bulle au-dessus de la chambre montre ce que veut le client : de l'eau. Touche la fontaine "
                     "à eau pour prendre un verre.",
    "tut_1_1_serve": "Touche la chambre pour apporter l'eau. Ton assistant va à chaque endroit dans l'ordre où tu "
                     "touches.",
    "tut_1_1_patience": "Chaque client a une horloge de patience : vert, tout va bien ; jaune, dépêche-toi ; rouge, "
                        "il est sur le point de partir !",
    "tut_1_1_checkout": "Le client a fini et attend à la réception pour payer. Touche la file « Départ » pour "
                        "encaisser les pièces.",
    "tut_1_1_linen": "La chambre est en désordre et aucun client ne peut la prendre. Touche l'armoire à linge pour "
                     "des draps propres.",
    "tut_1_1_clean": "Puis touche la chambre en désordre pour la préparer pour le prochain client.",
    "tut_1_1_goal": "Bravo ! Continue à servir les clients ainsi jusqu'à atteindre l'objectif avant la fin du temps.",
    "tut_1_2_dirty": "Une chambre est restée en désordre. Nettoie-la avant l'arrivée des clients : touche l'armoire "
                     "à linge, puis la chambre.",
    "tut_1_2_dirty_room": "Touche maintenant la chambre en désordre.",
    "tut_kebab": "Un client veut un kebab ! Touche le grill pour en cuire un ; l'horloge montre quand il est prêt.",
    "tut_kebab_then": "Puis touche la chambre qui a demandé le kebab.",
    "tut_coffee": "Un client veut un café ! Touche la cafetière pour verser une tasse.",
    "tut_coffee_then": "Puis touche la chambre qui a demandé le café.",
    "tut_hands_full": "Ton assistant porte deux choses au plus. Apporte-les aux chambres qui les ont demandées, ou "
                      "touche une main en bas à gauche pour jeter ce dont personne ne veut.",
    "tut_condition_intro_0": "Ce niveau a une règle : aucun client ne doit partir. Surveille les horloges de patience "
                             "et sers d'abord les plus rouges, sinon le niveau s'arrête.",
    "tut_condition_intro_1": "Ce niveau a une règle : ne jette rien. Ne prends que ce qu'un client a demandé.",
    "tut_condition_intro_2": "Ce niveau a une règle : sers chaque commande. Un client qui part sans ce qu'il a "
                             "demandé arrête le niveau.",
    "tut_boost": "Les bonus t'aident pendant un niveau : touches-en un pour le choisir avant de jouer. Le nombre "
                 "indique combien tu en as.",
    "tut_free_boost": "Voici un Bonbon Délice offert ! Pendant un niveau, touche-le pour rendre patients tous les "
                      "clients qui attendent.",
    "tut_second_chance": "Presque ! Ta première seconde chance est gratuite : touche ici pour plus de clients et plus "
                         "de temps.",
    "intro_got_it": "Compris",
    "intro_new": "Nouveau !",
    "intro_machine": "Touche-le pour y envoyer ton assistant.",
    "intro_item_fallback": "ceci",
    "intro_WaterMachine": "Se remplit de {0} tout seul. Les clients le demandent dans leur chambre : touche ici pour "
                          "en prendre, puis touche la chambre.",
    "intro_KebabMachine": "Prépare {0} quand tu le touches ; attends l'horloge, et ton assistant l'emporte. Les "
                          "clients le demandent dans leur chambre.",
    "intro_ToppingMachine": "Ajoute {0} à un plat que porte ton assistant. Les clients qui demandent ce supplément "
                            "le veulent : apporte d'abord le plat ici.",
    "intro_WaterManualMachine": "Verse {0}, quelques tasses à la fois. Les clients le demandent dans leur chambre ; "
                                "touche-le pour le remplir quand il est vide.",
    "intro_TakeAwayMachine": "Les clients y prennent un plat à emporter en partant. Apporte-lui ce qu'ils demandent.",
    "intro_CleanRoom": "Donne du linge propre. Une chambre qu'un client a quittée est en désordre : touche ici, puis "
                       "la chambre.",
    "intro_WelcomeGate": "Les clients s'arrêtent ici en premier à leur arrivée. Touche-le pour les accueillir.",
    "intro_Fireplace": "Les clients s'y réchauffent avant de s'enregistrer. Entretiens-le pour qu'ils n'attendent "
                       "pas.",
    "intro_FloatStorage": "Les clients qui partent à la plage y prennent une bouée. Touche-le pour en donner une.",
    "intro_FlowerGarden": "Les clients s'y promènent avant de commander. Touche-le pour les servir.",
    "intro_FlowerPotRoom": "Des pots de fleurs pour les chambres : les clients qui demandent des fleurs en veulent un.",
    "intro_FlowerPotSpawn": "Fait pousser des pots de fleurs. Apportes-en un à la chambre qui demande des fleurs.",
    "intro_SouvenirStall": "Les clients y achètent {0} après leur séjour. Garde-le approvisionné.",
    "intro_SouvenirRefillMachine": "Stocke {0} pour le stand de souvenirs : touche-le, puis touche le stand.",
    "intro_TaxiMachine": "Les clients partent d'ici en taxi. Touche-le pour appeler leur voiture.",
    "intro_AutoCooker": "Cuit {0} tout seul. Les clients le demandent dans leur chambre : touche ici pour en prendre.",
    "intro_CheeseMachine": "Prépare {0} pour les plats qui en ont besoin. Les clients le demandent dans leur chambre.",
    "intro_VirtualMachine": "Les clients l'utilisent pendant leur séjour. Touche-le quand ils l'attendent.",
    "intro_WorkStationMachine": "Termine un plat que porte ton assistant.",
}

# Names of the hotels' machines and items on the cards, by id.
FRENCH_NAMES = {
    1302: "Fontaine à eau", 1303: "Grill", 1304: "Cafetière", 1305: "Comptoir à café", 1306: "Station à sauce",
    1307: "Armoire à linge", 1301: "Réception",
    2301: "Réception", 2302: "Portail d'accueil", 2303: "Fontaine à jus", 2304: "Four à pain",
    2305: "Placard à serviettes", 2306: "Stand de souvenirs", 2307: "Atelier de cadeaux", 2308: "Caisse de souvenirs",
    2309: "Station de taxis", 2310: "Four à pizza", 2311: "Comptoir à pizza", 2312: "Presse à sandwich",
    3301: "Réception", 3302: "Cheminée", 3303: "Tas de bois", 3304: "Panier à bûches", 3305: "Jardin fleuri",
    3306: "Étagère à fleurs", 3307: "Jardinières", 3308: "Réserve de bouées", 3309: "Fontaine à tisane",
    3310: "Bouilloire à cacao", 3311: "Comptoir à cacao", 3312: "Gaufrier", 3313: "Établi de rempotage",
    3314: "Coffre à linge",
    1100: "de l'eau", 1110: "du kebab", 1120: "du café", 1130: "de la sauce piquante",
    2100: "du jus d'orange", 2110: "du pain", 2120: "du fromage", 2130: "de la sauce tomate",
    2150: "le droit d'accueil", 2160: "des souvenirs", 2170: "le prix du taxi",
    3100: "de la tisane", 3110: "du chocolat chaud", 3120: "de la pâte à gaufres", 3150: "du bois",
    3160: "des bouquets", 3170: "des pots de fleurs", 3180: "des bouées",
}


def names():
    """English names from the hotel tables, under the keys the cards look up."""
    en, fr = {}, {}
    for h in (1, 2, 3):
        with open(os.path.join(ROOT, "HotelsData", f"Hotel{h}.json"), encoding="utf-8") as f:
            hotel = json.load(f)
        for m in hotel["machines"]:
            en[f"machine_name_{m['id']}"] = m["name"]
            fr[f"machine_name_{m['id']}"] = FRENCH_NAMES.get(m["id"], m["name"])
        for i in hotel["ingredients"]:
            en[f"item_name_{i['id']}"] = i["name"].lower()
            fr[f"item_name_{i['id']}"] = FRENCH_NAMES.get(i["id"], i["name"])
    return en, fr


def scene_1_2():
    return {"base": "Hotel_1", "objects": [
        {"name": "TutorialSetUp", "components": [
            {"type": "PrepareLevelForTutorial", "dirtyRooms": ["Room_1202"]}]}]}


def events():
    return [
        {"type": "GamePlaySceneTutorial", "id": 800101, "messageType": "OnGameStart", "sceneName": "Hotel_1_1",
         "overlay": "Tutorial_1_1"},
        {"type": "GamePlaySceneTutorial", "id": 800102, "messageType": "OnGameStart", "sceneName": "Hotel_1_2",
         "overlay": "Tutorial_1_2"},
        {"type": "GamePlayOrderTutorial", "id": 800201, "messageType": "OnCustomerOrder", "orderId": 1110,
         "overlay": "Tutorial_Kebab"},
        {"type": "GamePlayOrderTutorial", "id": 800202, "messageType": "OnCustomerOrder", "orderId": 1120,
         "overlay": "Tutorial_Coffee"},
        {"type": "GamePlayOneTimeTutorial", "id": 800301, "messageType": "OnFullHand", "overlay": "Tutorial_FullHand"},
        {"type": "GamePlayConditionTutorial", "id": 800400, "messageType": "OnGameStart", "condition": 0,
         "overlay": "Tutorial_Condition0"},
        {"type": "GamePlayConditionTutorial", "id": 800401, "messageType": "OnGameStart", "condition": 1,
         "overlay": "Tutorial_Condition1"},
        {"type": "GamePlayConditionTutorial", "id": 800402, "messageType": "OnGameStart", "condition": 2,
         "overlay": "Tutorial_Condition2"},
    ]


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    templates = [
        tutorial_1_1(), tutorial_1_2(),
        order_tutorial("Tutorial_Kebab", "tut_kebab",
                       "A guest wants a kebab! Tap the grill to cook one; the clock shows when it is ready.",
                       "Grill", "tut_kebab_then", "Then tap the room that asked for the kebab."),
        order_tutorial("Tutorial_Coffee", "tut_coffee",
                       "A guest wants coffee! Tap the coffee pot to pour a cup.",
                       "CoffeePot", "tut_coffee_then", "Then tap the room that asked for coffee."),
        hands_tutorial(),
        condition_tutorial("Tutorial_Condition0", "tut_condition_intro_0",
                           "This level has a rule: no guest may walk out. Watch the patience clocks and serve the "
                           "reddest first, or the level stops."),
        condition_tutorial("Tutorial_Condition1", "tut_condition_intro_1",
                           "This level has a rule: throw nothing away. Only pick up what a guest has asked for."),
        condition_tutorial("Tutorial_Condition2", "tut_condition_intro_2",
                           "This level has a rule: serve every order. A guest who leaves without what they asked "
                           "for stops the level."),
        booster_tutorial(), free_booster_tutorial(), second_chance_tutorial(), machine_card(), passive_hand(),
    ]
    for t in templates:
        write(f"templates/{t['name']}.json", t)
    write("tutorials/events.json", {"events": events()})
    write("scenes/Hotel_1_2.json", scene_1_2())
    TEXTS.update(MACHINE_TEXTS)
    en_names, fr_names = names()
    TEXTS.update(en_names)
    french = dict(FRENCH, **fr_names)
    missing = sorted(set(TEXTS) - set(french))
    if missing:
        raise SystemExit("no French text for: " + ", ".join(missing))
    write("strings/en/tutorials.json", dict(sorted(TEXTS.items())))
    write("strings/fr/tutorials.json", dict(sorted((k, french[k]) for k in TEXTS)))


if __name__ == "__main__":
    main()
