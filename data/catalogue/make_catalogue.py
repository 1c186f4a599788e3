#!/usr/bin/env python3
"""Writes the sources of the sample reference indexes.

The sample catalogue is synthetic: made-up groups, weights, stay limits and
code lists, shaped like a real catalogue so that every SPG rule has data to
work on. It is for trying and testing Kormilan, never for billing.

    python3 data/catalogue/make_catalogue.py [--seed N]

writes data/catalogue/drg/groups_<version>.txt (rows of drg.inx) and
data/catalogue/dom/lists_<version>.txt (rows of dom.inx). The build reads
only the written .txt files; this script is how they were made. Texts are
Windows-1252 bytes; lines end in LF.

Group row columns (key "<version>#<group>"):
   1 kind ("P" surgical, "M" medical, "O" other)   2 related code
   3 MDC                   4/5 MDC text German/French
   6/7 group text German/French
   8 cost weight           9 mean stay        10 low trim
  11 high trim            12 second high trim
  13 high outlier factor  14 second high outlier factor (6.0 only; the
     program also shows column 14 as the German text of the first related
     code, so it stays numeric or empty in every version)
  15 marker ("D" a DRG of the grouper, "S" a group of the SPG rules; shown
     as the French text of the first related code)
  16/17 unused
  18/19/20, 21/22/23, 24/25/26 related code with German and French text
"""

import argparse
import math
import os
import random

VERSIONS = ["3.1", "4.1", "5.1", "6.0"]
HERE = os.path.dirname(os.path.abspath(__file__))

MDC_TEXTS = {
    "PRE": ("Prä-MDC und Fehler-DRG", "Pré-CMD et groupes d'erreur"),
    "01": ("Krankheiten und Störungen des Nervensystems",
           "Maladies et troubles du système nerveux"),
    "02": ("Krankheiten und Störungen des Auges", "Maladies et troubles de l'œil"),
    "03": ("Krankheiten und Störungen des Ohres, der Nase, des Mundes und des Halses",
           "Maladies et troubles des oreilles, du nez, de la bouche et de la gorge"),
    "04": ("Krankheiten und Störungen der Atmungsorgane",
           "Maladies et troubles de l'appareil respiratoire"),
    "05": ("Krankheiten und Störungen des Kreislaufsystems",
           "Maladies et troubles de l'appareil circulatoire"),
    "06": ("Krankheiten und Störungen der Verdauungsorgane",
           "Maladies et troubles du tube digestif"),
    "07": ("Krankheiten und Störungen an hepatobiliärem System und Pankreas",
           "Maladies et troubles du système hépatobiliaire et du pancréas"),
    "08": ("Krankheiten und Störungen an Muskel-Skelett-System und Bindegewebe",
           "Maladies et troubles de l'appareil musculo-squelettique et du tissu conjonctif"),
    "09": ("Krankheiten und Störungen an Haut, Unterhaut und Mamma",
           "Maladies et troubles de la peau, du tissu sous-cutané et du sein"),
    "10": ("Endokrine, Ernährungs- und Stoffwechselkrankheiten",
           "Maladies endocriniennes, nutritionnelles et métaboliques"),
    "11": ("Krankheiten und Störungen der Harnorgane",
           "Maladies et troubles des reins et des voies urinaires"),
    "12": ("Krankheiten und Störungen der männlichen Geschlechtsorgane",
           "Maladies et troubles de l'appareil génital masculin"),
    "13": ("Krankheiten und Störungen der weiblichen Geschlechtsorgane",
           "Maladies et troubles de l'appareil génital féminin"),
    "14": ("Schwangerschaft, Geburt und Wochenbett", "Grossesse, accouchement et post-partum"),
    "15": ("Neugeborene", "Nouveau-nés et autres nourrissons"),
    "16": ("Krankheiten des Blutes, der blutbildenden Organe und des Immunsystems",
           "Maladies du sang, des organes hématopoïétiques et du système immunitaire"),
    "17": ("Hämatologische und solide Neubildungen",
           "Affections myéloprolifératives et néoplasmes peu différenciés"),
    "18": ("Infektiöse und parasitäre Krankheiten", "Maladies infectieuses et parasitaires"),
    "19": ("Psychische Krankheiten und Störungen", "Maladies et troubles mentaux"),
    "20": ("Alkohol- und Drogengebrauch und dadurch bedingte Störungen",
           "Consommation d'alcool ou de drogues et troubles induits"),
    "21": ("Verletzungen, Vergiftungen und toxische Wirkungen von Drogen",
           "Traumatismes, empoisonnements et effets toxiques des drogues"),
    "22": ("Verbrennungen", "Brûlures"),
    "23": ("Faktoren, die den Gesundheitszustand beeinflussen",
           "Facteurs influençant l'état de santé"),
    "24": ("Polytrauma", "Traumatismes multiples significatifs"),
    "25": ("HIV-Infektionen", "Infections VIH"),
}

# DRG number ranges of the MDCs below 478 (the later numbers are spread over
# the MDCs by MDC_OF_LATE_BLOCK).
MDC_RANGES = [
    (1, 35, "01"), (36, 48, "02"), (49, 74, "03"), (75, 102, "04"), (103, 145, "05"),
    (146, 190, "06"), (191, 208, "07"), (209, 256, "08"), (257, 284, "09"),
    (285, 301, "10"), (302, 333, "11"), (334, 352, "12"), (353, 369, "13"),
    (370, 384, "14"), (385, 391, "15"), (392, 399, "16"), (400, 414, "17"),
    (415, 423, "18"), (424, 432, "19"), (433, 438, "20"), (439, 455, "21"),
    (456, 460, "22"), (461, 467, "23"), (468, 477, "PRE"),
]
MDC_OF_LATE_BLOCK = ["04", "05", "06", "08", "01", "11", "07", "09", "03", "05", "06",
                     "08", "10", "13", "16", "17", "18", "21", "24", "25"]

# Stems of generated group texts: surgical, then medical, per MDC.
STEMS = {
    "01": ([("Eingriffe an Wirbelsäule und Rückenmark", "Interventions sur le rachis et la moelle épinière"),
            ("Eingriffe an extrakraniellen Gefässen", "Interventions sur les vaisseaux extracrâniens"),
            ("Eingriffe am Karpaltunnel", "Libération du canal carpien")],
           [("Erkrankungen und Verletzungen des Rückenmarks", "Affections et lésions de la moelle épinière"),
            ("Degenerative Erkrankungen des Nervensystems", "Affections dégénératives du système nerveux"),
            ("Multiple Sklerose und zerebellare Ataxie", "Sclérose en plaques et ataxie cérébelleuse"),
            ("Transitorische ischämische Attacke", "Accident ischémique transitoire"),
            ("Krampfanfälle und Kopfschmerzen", "Convulsions et céphalées"),
            ("Kopfverletzung mit Koma", "Traumatisme crânien avec coma")]),
    "02": ([("Eingriffe an der Netzhaut", "Interventions sur la rétine"),
            ("Eingriffe an Orbita und Augenlid", "Interventions sur l'orbite et la paupière")],
           [("Akute schwere Infektionen des Auges", "Infections oculaires aiguës sévères"),
            ("Neurologische und vaskuläre Erkrankungen des Auges", "Affections neurologiques et vasculaires de l'œil")]),
    "03": ([("Eingriffe an den Nasennebenhöhlen", "Interventions sur les sinus"),
            ("Tonsillektomie und Adenotomie", "Amygdalectomie et adénoïdectomie"),
            ("Eingriffe an Mund und Speicheldrüsen", "Interventions sur la bouche et les glandes salivaires")],
           [("Gleichgewichtsstörungen", "Troubles de l'équilibre"),
            ("Epistaxis", "Épistaxis"),
            ("Otitis media und Infektionen der oberen Atemwege", "Otite moyenne et infections des voies respiratoires supérieures")]),
    "04": ([("Grosse Eingriffe am Thorax", "Interventions majeures sur le thorax"),
            ("Andere Eingriffe an den Atmungsorganen", "Autres interventions sur l'appareil respiratoire")],
           [("Lungenembolie", "Embolie pulmonaire"),
            ("Neubildungen der Atmungsorgane", "Tumeurs de l'appareil respiratoire"),
            ("Chronisch obstruktive Lungenkrankheit", "Bronchopneumopathie chronique obstructive"),
            ("Bronchitis und Asthma", "Bronchite et asthme"),
            ("Pneumothorax", "Pneumothorax")]),
    "05": ([("Amputation bei Kreislauferkrankungen", "Amputation pour troubles circulatoires"),
            ("Eingriffe an Venen der unteren Extremität", "Interventions sur les veines des membres inférieurs"),
            ("Implantation eines Herzschrittmachers", "Implantation d'un stimulateur cardiaque")],
           [("Akuter Myokardinfarkt", "Infarctus aigu du myocarde"),
            ("Herzrhythmusstörungen und Erregungsleitungsstörungen", "Arythmies et troubles de la conduction"),
            ("Angina pectoris", "Angine de poitrine"),
            ("Hypertonie", "Hypertension"),
            ("Synkope und Kollaps", "Syncope et collapsus")]),
    "06": ([("Appendektomie", "Appendicectomie"),
            ("Eingriffe bei Leisten- und Schenkelhernie", "Cure de hernie inguinale et fémorale"),
            ("Eingriffe am Anus", "Interventions sur l'anus")],
           [("Bösartige Neubildungen der Verdauungsorgane", "Tumeurs malignes du tube digestif"),
            ("Entzündliche Darmerkrankung", "Maladie inflammatoire de l'intestin"),
            ("Ulkuskrankheit", "Ulcère gastroduodénal"),
            ("Ileus", "Occlusion intestinale")]),
    "07": ([("Cholezystektomie", "Cholécystectomie"),
            ("Eingriffe an Pankreas und Leber", "Interventions sur le pancréas et le foie")],
           [("Zirrhose und alkoholische Hepatitis", "Cirrhose et hépatite alcoolique"),
            ("Erkrankungen des Pankreas", "Affections du pancréas"),
            ("Erkrankungen der Gallenwege", "Affections des voies biliaires")]),
    "08": ([("Eingriffe an Hüfte und Femur", "Interventions sur la hanche et le fémur"),
            ("Eingriffe an Schulter, Ellenbogen und Unterarm", "Interventions sur l'épaule, le coude et l'avant-bras"),
            ("Eingriffe an der Hand", "Interventions sur la main"),
            ("Lokale Exzision und Entfernung von Osteosynthesematerial", "Excision locale et ablation de matériel d'ostéosynthèse")],
           [("Frakturen des Femurschafts", "Fractures de la diaphyse fémorale"),
            ("Osteomyelitis", "Ostéomyélite"),
            ("Bindegewebserkrankungen", "Maladies du tissu conjonctif"),
            ("Pathologische Frakturen", "Fractures pathologiques")]),
    "09": ([("Eingriffe an der Mamma", "Interventions sur le sein"),
            ("Hauttransplantation und Débridement", "Greffe de peau et débridement")],
           [("Schwere Hauterkrankungen", "Affections cutanées sévères"),
            ("Phlegmone", "Cellulite"),
            ("Bösartige Neubildungen der Mamma", "Tumeurs malignes du sein")]),
    "10": ([("Eingriffe an der Schilddrüse", "Interventions sur la thyroïde"),
            ("Eingriffe an Nebenniere und Hypophyse", "Interventions sur les surrénales et l'hypophyse")],
           [("Ernährungs- und Stoffwechselstörungen", "Troubles nutritionnels et métaboliques"),
            ("Angeborene Stoffwechselstörungen", "Troubles métaboliques congénitaux"),
            ("Endokrine Störungen", "Troubles endocriniens")]),
    "11": ([("Transurethrale Eingriffe", "Interventions transurétrales"),
            ("Eingriffe an der Harnröhre", "Interventions sur l'urètre")],
           [("Niereninsuffizienz", "Insuffisance rénale"),
            ("Harnsteine", "Lithiase urinaire"),
            ("Neubildungen der Harnorgane", "Tumeurs des reins et des voies urinaires")]),
    "12": ([("Grosse Eingriffe im Becken beim Mann", "Interventions majeures sur le pelvis masculin"),
            ("Transurethrale Prostataresektion", "Résection transurétrale de la prostate"),
            ("Eingriffe am Hoden", "Interventions sur les testicules")],
           [("Bösartige Neubildungen der männlichen Geschlechtsorgane", "Tumeurs malignes de l'appareil génital masculin"),
            ("Benigne Prostatahyperplasie", "Hyperplasie bénigne de la prostate")]),
    "13": ([("Eingriffe an Uterus und Adnexen", "Interventions sur l'utérus et les annexes"),
            ("Rekonstruktive Eingriffe an den weiblichen Geschlechtsorganen", "Interventions reconstructrices sur l'appareil génital féminin"),
            ("Dilatation und Kürettage", "Dilatation et curetage")],
           [("Bösartige Neubildungen der weiblichen Geschlechtsorgane", "Tumeurs malignes de l'appareil génital féminin"),
            ("Infektionen der weiblichen Geschlechtsorgane", "Infections de l'appareil génital féminin")]),
    "14": ([("Vaginale Entbindung mit Sterilisation", "Accouchement par voie basse avec stérilisation"),
            ("Eingriffe bei Extrauteringravidität", "Interventions pour grossesse extra-utérine")],
           [("Drohender Abort", "Menace d'avortement"),
            ("Antepartale Diagnosen", "Diagnostics anténataux"),
            ("Postpartale Diagnosen", "Diagnostics du post-partum")]),
    "15": ([],
           [("Neugeborenes mit extremer Unreife", "Nouveau-né très immature"),
            ("Frühgeborenes mit schweren Problemen", "Prématuré avec problèmes majeurs"),
            ("Neugeborenes mit anderen Problemen", "Nouveau-né avec autres problèmes")]),
    "16": ([("Splenektomie", "Splénectomie")],
           [("Erkrankungen der Erythrozyten", "Affections des globules rouges"),
            ("Gerinnungsstörungen", "Troubles de la coagulation"),
            ("Retikuloendotheliale und Immunitätsstörungen", "Troubles réticulo-endothéliaux et immunitaires")]),
    "17": ([("Eingriffe bei Lymphom und Leukämie", "Interventions pour lymphome et leucémie")],
           [("Akute Leukämie", "Leucémie aiguë"),
            ("Lymphom und nicht akute Leukämie", "Lymphome et leucémie non aiguë"),
            ("Strahlentherapie", "Radiothérapie")]),
    "18": ([("OR-Prozeduren bei infektiösen und parasitären Krankheiten", "Interventions pour maladies infectieuses et parasitaires")],
           [("Sepsis", "Septicémie"),
            ("Postoperative und posttraumatische Infektionen", "Infections postopératoires et post-traumatiques"),
            ("Fieber unbekannter Ursache", "Fièvre d'origine inconnue"),
            ("Virale Erkrankungen", "Maladies virales")]),
    "19": ([],
           [("Akute Anpassungsstörungen", "Troubles aigus de l'adaptation"),
            ("Depressive Neurosen", "Névroses dépressives"),
            ("Psychosen", "Psychoses"),
            ("Störungen im Kindesalter", "Troubles de l'enfance")]),
    "20": ([],
           [("Alkoholmissbrauch und Alkoholabhängigkeit", "Abus et dépendance à l'alcool"),
            ("Opiatmissbrauch und Opiatabhängigkeit", "Abus et dépendance aux opiacés"),
            ("Entzugsbehandlung", "Sevrage")]),
    "21": ([("Wundversorgung bei Verletzungen", "Soins de plaies pour traumatismes"),
            ("Andere OR-Prozeduren bei Verletzungen", "Autres interventions pour traumatismes")],
           [("Vergiftungen und toxische Wirkungen von Drogen", "Empoisonnements et effets toxiques des drogues"),
            ("Komplikationen der Behandlung", "Complications de traitement"),
            ("Allergische Reaktionen", "Réactions allergiques")]),
    "22": ([("Ausgedehnte Verbrennungen mit Hauttransplantation", "Brûlures étendues avec greffe de peau")],
           [("Nicht ausgedehnte Verbrennungen", "Brûlures non étendues")]),
    "23": ([("OR-Prozeduren bei anderen Kontakten mit dem Gesundheitswesen", "Interventions pour autres recours aux services de santé")],
           [("Rehabilitation", "Réadaptation"),
            ("Nachbehandlung", "Soins de suivi"),
            ("Zeichen und Symptome", "Signes et symptômes")]),
    "24": ([("Eingriffe bei Polytrauma", "Interventions pour traumatismes multiples")],
           [("Polytrauma ohne OR-Prozedur", "Traumatismes multiples sans intervention")]),
    "25": ([("HIV mit OR-Prozedur", "VIH avec intervention")],
           [("HIV mit schweren Begleiterkrankungen", "VIH avec affections majeures associées"),
            ("HIV ohne schwere Begleiterkrankungen", "VIH sans affection majeure associée")]),
    "PRE": ([("Tracheostomie", "Trachéotomie")], []),
}

SURGICAL_VARIANTS = [("", ""), ("mit komplexer Prozedur", "avec intervention complexe"),
                     ("mit Mehrfacheingriff", "avec interventions multiples"),
                     ("bei Neubildung", "pour néoplasie"),
                     ("mit Implantat", "avec implant"),
                     ("als Revisionseingriff", "en réintervention"),
                     ("beidseitig", "bilatérales")]
MEDICAL_VARIANTS = [("", ""), ("mit komplizierender Diagnose", "avec diagnostic compliquant"),
                    ("mit komplexer Behandlung", "avec traitement complexe"),
                    ("bei Neubildung", "pour néoplasie"),
                    ("mit Intensivüberwachung", "avec surveillance intensive"),
                    ("mit Dialyse", "avec dialyse"),
                    ("ohne komplizierende Diagnose", "sans diagnostic compliquant")]
WITH_CC = ("mit CC", "avec CC")
WITHOUT_CC = ("ohne CC", "sans CC")
ADULT = ("Alter > 17", "âge > 17")
CHILD = ("Alter < 18", "âge < 18")
MAJOR_CC = ("mit schwerer CC", "avec CC majeure")

# Named groups: number -> (kind, MDC, German text, French text, cost weight
# in 5.1, mean stay in 5.1). The weight of a candidate of the 6.0 procedure
# tables decides between them, so these weights are fixed here.
NAMED = {
    1: ("P", "01", "Kraniotomie, Alter > 17, mit CC", "Craniotomie, âge > 17, avec CC", 3.412, 12.4),
    2: ("P", "01", "Kraniotomie, Alter > 17, ohne CC", "Craniotomie, âge > 17, sans CC", 3.100, 9.6),
    7: ("P", "01", "Eingriffe an peripheren Nerven und Hirnnerven mit CC",
        "Interventions sur les nerfs périphériques et crâniens avec CC", 1.904, 8.7),
    14: ("M", "01", "Spezifische zerebrovaskuläre Störungen ausser TIA",
         "Troubles cérébrovasculaires spécifiques sauf AIT", 1.312, 11.2),
    12: ("M", "01", "Degenerative Erkrankungen des Nervensystems",
         "Affections dégénératives du système nerveux", 1.102, 9.8),
    24: ("M", "01", "Krampfanfälle und Kopfschmerzen, Alter > 17, mit CC",
         "Convulsions et céphalées, âge > 17, avec CC", 0.842, 6.1),
    25: ("M", "01", "Krampfanfälle und Kopfschmerzen, Alter > 17, ohne CC",
         "Convulsions et céphalées, âge > 17, sans CC", 0.554, 3.9),
    27: ("M", "01", "Traumatischer Stupor und Koma, Koma > 1 Stunde",
         "Stupeur et coma traumatiques, coma > 1 heure", 1.407, 8.3),
    39: ("P", "02", "Eingriffe an der Linse mit oder ohne Vitrektomie",
         "Interventions sur le cristallin avec ou sans vitrectomie", 0.611, 2.1),
    47: ("M", "02", "Andere Erkrankungen des Auges, Alter > 17", "Autres affections de l'œil, âge > 17",
         0.498, 3.4),
    63: ("P", "03", "Andere Eingriffe an Ohr, Nase, Mund und Hals",
         "Autres interventions sur oreilles, nez, bouche et gorge", 1.102, 4.3),
    64: ("M", "03", "Bösartige Neubildungen an Ohr, Nase, Mund und Hals",
         "Tumeurs malignes des oreilles, du nez, de la bouche et de la gorge", 1.203, 8.9),
    72: ("M", "03", "Verletzungen und Deformitäten der Nase", "Traumatismes et déformations du nez",
         0.512, 3.0),
    75: ("P", "04", "Grosse Eingriffe am Thorax", "Interventions majeures sur le thorax", 3.022, 13.7),
    88: ("M", "04", "Chronisch obstruktive Lungenkrankheit", "Bronchopneumopathie chronique obstructive",
         0.951, 9.2),
    89: ("M", "04", "Einfache Pneumonie und Pleuritis, Alter > 17, mit CC",
         "Pneumonie simple et pleurésie, âge > 17, avec CC", 1.086, 9.4),
    90: ("M", "04", "Einfache Pneumonie und Pleuritis, Alter > 17, ohne CC",
         "Pneumonie simple et pleurésie, âge > 17, sans CC", 0.812, 7.3),
    103: ("P", "05", "Herztransplantation", "Transplantation cardiaque", 16.340, 38.9),
    104: ("P", "05", "Eingriffe an Herzklappen mit Herzkatheter",
          "Interventions sur les valves cardiaques avec cathétérisme", 5.820, 17.9),
    105: ("P", "05", "Eingriffe an Herzklappen ohne Herzkatheter",
          "Interventions sur les valves cardiaques sans cathétérisme", 4.960, 14.2),
    107: ("P", "05", "Koronarer Bypass", "Pontage coronarien", 4.904, 15.2),
    108: ("P", "05", "Andere kardiothorakale Eingriffe", "Autres interventions cardiothoraciques", 4.450, 13.1),
    112: ("P", "05", "Perkutane kardiovaskuläre Eingriffe", "Interventions cardiovasculaires percutanées",
          1.402, 3.6),
    116: ("P", "05", "Implantation eines permanenten Herzschrittmachers",
          "Implantation d'un stimulateur cardiaque permanent", 1.985, 6.2),
    121: ("M", "05", "Kreislauferkrankungen mit akutem Myokardinfarkt und kardiovaskulären Komplikationen",
          "Affections circulatoires avec infarctus aigu et complications cardiovasculaires", 1.590, 10.8),
    122: ("M", "05", "Kreislauferkrankungen mit akutem Myokardinfarkt ohne kardiovaskuläre Komplikationen",
          "Affections circulatoires avec infarctus aigu sans complications cardiovasculaires", 1.103, 7.1),
    124: ("M", "05", "Kreislauferkrankungen ausser AMI, mit Herzkatheter und komplexer Diagnose",
          "Affections circulatoires sauf IAM, avec cathétérisme et diagnostic complexe", 1.194, 6.0),
    125: ("M", "05", "Kreislauferkrankungen ausser AMI, mit Herzkatheter ohne komplexe Diagnose",
          "Affections circulatoires sauf IAM, avec cathétérisme sans diagnostic complexe", 0.786, 3.1),
    127: ("M", "05", "Herzinsuffizienz und Schock", "Insuffisance cardiaque et choc", 1.071, 10.3),
    130: ("M", "05", "Periphere Gefässkrankheiten mit CC", "Affections vasculaires périphériques avec CC",
          0.954, 8.6),
    135: ("M", "05", "Angeborene Herzfehler und Herzklappenerkrankungen, Alter > 17, mit CC",
          "Cardiopathies congénitales et valvulopathies, âge > 17, avec CC", 0.903, 6.8),
    140: ("M", "05", "Angina pectoris", "Angine de poitrine", 0.612, 4.0),
    143: ("M", "05", "Thoraxschmerz", "Douleur thoracique", 0.503, 2.7),
    146: ("P", "06", "Rektumresektion mit CC", "Résection rectale avec CC", 3.205, 18.4),
    147: ("P", "06", "Rektumresektion ohne CC", "Résection rectale sans CC", 2.415, 13.9),
    148: ("P", "06", "Grosse Eingriffe an Dünn- und Dickdarm mit CC",
          "Interventions majeures sur l'intestin grêle et le côlon avec CC", 3.018, 17.2),
    149: ("P", "06", "Grosse Eingriffe an Dünn- und Dickdarm ohne CC",
          "Interventions majeures sur l'intestin grêle et le côlon sans CC", 2.206, 12.5),
    154: ("P", "06", "Eingriffe an Magen, Ösophagus und Duodenum, Alter > 17, mit CC",
          "Interventions sur l'estomac, l'œsophage et le duodénum, âge > 17, avec CC", 3.317, 18.8),
    155: ("P", "06", "Eingriffe an Magen, Ösophagus und Duodenum, Alter > 17, ohne CC",
          "Interventions sur l'estomac, l'œsophage et le duodénum, âge > 17, sans CC", 2.128, 11.7),
    156: ("P", "06", "Eingriffe an Magen, Ösophagus und Duodenum, Alter < 18",
          "Interventions sur l'estomac, l'œsophage et le duodénum, âge < 18", 2.004, 9.5),
    159: ("P", "06", "Herniotomie ausser Leisten- und Schenkelhernie, Alter > 17, mit CC",
          "Cure de hernie sauf inguinale et fémorale, âge > 17, avec CC", 1.402, 7.6),
    162: ("P", "06", "Eingriffe bei Leisten- und Schenkelhernie, Alter > 17, ohne CC",
          "Cure de hernie inguinale et fémorale, âge > 17, sans CC", 0.702, 2.6),
    167: ("P", "06", "Appendektomie ohne komplizierende Hauptdiagnose",
          "Appendicectomie sans diagnostic principal compliqué", 0.806, 3.5),
    172: ("M", "06", "Bösartige Neubildungen der Verdauungsorgane mit CC",
          "Tumeurs malignes du tube digestif avec CC", 1.210, 10.1),
    174: ("M", "06", "Gastrointestinale Blutung mit CC", "Hémorragie gastro-intestinale avec CC", 0.998, 7.9),
    175: ("M", "06", "Gastrointestinale Blutung ohne CC", "Hémorragie gastro-intestinale sans CC",
          0.703, 5.2),
    183: ("M", "06", "Ösophagitis, Gastroenteritis und verschiedene Erkrankungen der Verdauungsorgane, Alter > 17, mit CC",
          "Œsophagite, gastro-entérite et troubles digestifs divers, âge > 17, avec CC", 0.702, 5.6),
    197: ("P", "07", "Cholezystektomie ohne CC", "Cholécystectomie sans CC", 1.012, 4.4),
    202: ("M", "07", "Zirrhose und alkoholische Hepatitis", "Cirrhose et hépatite alcoolique", 1.150, 10.3),
    209: ("P", "08", "Grosse Eingriffe an Gelenken und Replantation an den unteren Extremitäten",
          "Interventions majeures sur les articulations et réimplantations des membres inférieurs", 2.402, 13.4),
    210: ("P", "08", "Eingriffe an Hüfte und Femur ausser grosse Gelenke, Alter > 17, mit CC",
          "Interventions sur la hanche et le fémur sauf articulations majeures, âge > 17, avec CC",
          2.106, 14.0),
    221: ("P", "08", "Eingriffe am Kniegelenk mit CC", "Interventions sur le genou avec CC", 1.512, 7.4),
    222: ("P", "08", "Eingriffe am Kniegelenk ohne CC", "Interventions sur le genou sans CC", 0.987, 4.2),
    225: ("P", "08", "Eingriffe am Fuss", "Interventions sur le pied", 0.995, 4.8),
    236: ("M", "08", "Frakturen an Hüfte und Becken", "Fractures de la hanche et du bassin", 0.890, 10.2),
    243: ("M", "08", "Rückenbeschwerden", "Affections médicales du dos", 0.723, 7.1),
    256: ("M", "08", "Andere Erkrankungen des Muskel-Skelett-Systems und des Bindegewebes",
          "Autres affections de l'appareil musculo-squelettique et du tissu conjonctif", 0.655, 5.4),
    271: ("M", "09", "Hautulzera", "Ulcères cutanés", 1.284, 15.3),
    288: ("P", "10", "OR-Prozeduren bei Adipositas", "Interventions chirurgicales pour obésité", 2.012, 7.0),
    294: ("M", "10", "Diabetes mellitus, Alter > 35", "Diabète, âge > 35", 0.702, 6.9),
    295: ("M", "10", "Diabetes mellitus, Alter < 36", "Diabète, âge < 36", 0.689, 5.2),
    296: ("M", "10", "Ernährungs- und verschiedene Stoffwechselerkrankungen, Alter > 17, mit CC",
          "Troubles nutritionnels et métaboliques divers, âge > 17, avec CC", 0.812, 7.5),
    303: ("P", "11", "Eingriffe an Niere und Ureter bei Neubildung",
          "Interventions sur les reins et les uretères pour néoplasie", 2.611, 13.0),
    304: ("P", "11", "Eingriffe an Niere und Ureter nicht bei Neubildung, mit CC",
          "Interventions sur les reins et les uretères pour affection non néoplasique, avec CC", 2.203, 11.4),
    305: ("P", "11", "Eingriffe an Niere und Ureter nicht bei Neubildung, ohne CC",
          "Interventions sur les reins et les uretères pour affection non néoplasique, sans CC", 1.508, 7.3),
    320: ("M", "11", "Infektionen der Niere und der Harnwege, Alter > 17, mit CC",
          "Infections des reins et des voies urinaires, âge > 17, avec CC", 0.803, 7.7),
    318: ("M", "11", "Neubildungen der Harnorgane mit CC", "Tumeurs des reins et des voies urinaires avec CC",
          1.004, 8.0),
    321: ("M", "11", "Infektionen der Niere und der Harnwege, Alter > 17, ohne CC",
          "Infections des reins et des voies urinaires, âge > 17, sans CC", 0.584, 5.3),
    323: ("M", "11", "Harnsteine mit CC oder extrakorporaler Stosswellenlithotripsie",
          "Lithiase urinaire avec CC ou lithotritie extracorporelle", 0.552, 3.1),
    336: ("P", "12", "Transurethrale Prostatektomie mit CC", "Prostatectomie transurétrale avec CC", 1.052, 6.2),
    349: ("M", "12", "Benigne Prostatahyperplasie mit CC", "Hyperplasie bénigne de la prostate avec CC",
          0.612, 4.8),
    358: ("P", "13", "Eingriffe an Uterus und Adnexen ausser bei bösartiger Neubildung, mit CC",
          "Interventions sur l'utérus et les annexes sauf pour tumeur maligne, avec CC", 1.304, 6.0),
    369: ("M", "13", "Menstruationsstörungen und andere Erkrankungen der weiblichen Geschlechtsorgane",
          "Troubles menstruels et autres affections de l'appareil génital féminin", 0.502, 3.6),
    370: ("P", "14", "Sectio caesarea mit CC", "Césarienne avec CC", 1.150, 7.9),
    371: ("P", "14", "Sectio caesarea ohne CC", "Césarienne sans CC", 0.912, 6.4),
    372: ("M", "14", "Vaginale Entbindung mit komplizierenden Diagnosen",
          "Accouchement par voie basse avec diagnostics compliquants", 0.648, 4.9),
    373: ("M", "14", "Vaginale Entbindung ohne komplizierende Diagnosen",
          "Accouchement par voie basse sans diagnostic compliquant", 0.513, 3.9),
    389: ("M", "15", "Reifes Neugeborenes mit schweren Problemen", "Nouveau-né à terme avec problèmes majeurs",
          1.450, 9.4),
    391: ("M", "15", "Gesundes Neugeborenes", "Nouveau-né normal", 0.201, 3.8),
    403: ("M", "17", "Lymphom und nicht akute Leukämie mit CC", "Lymphome et leucémie non aiguë avec CC",
          1.804, 11.6),
    405: ("M", "17", "Akute Leukämie ohne grossen OR-Eingriff", "Leucémie aiguë sans intervention majeure",
          2.410, 14.9),
    410: ("M", "17", "Chemotherapie", "Chimiothérapie", 0.804, 4.4),
    458: ("P", "22", "Nicht ausgedehnte Verbrennungen mit Hauttransplantation",
          "Brûlures non étendues avec greffe de peau", 2.310, 14.6),
    460: ("M", "22", "Nicht ausgedehnte Verbrennungen ohne OR-Prozedur", "Brûlures non étendues sans intervention",
          0.804, 6.9),
    467: ("M", "23", "Andere Faktoren, die den Gesundheitszustand beeinflussen",
          "Autres facteurs influençant l'état de santé", 0.410, 2.9),
    468: ("P", "PRE", "Ausgedehnte OR-Prozedur ohne Bezug zur Hauptdiagnose",
          "Intervention étendue sans rapport avec le diagnostic principal", 2.905, 14.1),
    469: ("O", "PRE", "Hauptdiagnose ungültig als Entlassungsdiagnose",
          "Diagnostic principal non valide comme diagnostic de sortie", 0.000, 1.5),
    470: ("O", "PRE", "Nicht gruppierbar", "Non groupable", 0.000, 1.5),
    471: ("P", "08", "Bilaterale oder multiple grosse Eingriffe an Gelenken der unteren Extremität",
          "Interventions majeures bilatérales ou multiples sur les articulations des membres inférieurs", 3.810, 16.0),
    475: ("M", "04", "Erkrankungen der Atmungsorgane mit maschineller Beatmung",
          "Affections respiratoires avec ventilation assistée", 3.488, 13.8),
    476: ("P", "PRE", "Prostatische OR-Prozedur ohne Bezug zur Hauptdiagnose",
          "Intervention sur la prostate sans rapport avec le diagnostic principal", 1.910, 11.6),
    477: ("P", "PRE", "Nicht ausgedehnte OR-Prozedur ohne Bezug zur Hauptdiagnose",
          "Intervention non étendue sans rapport avec le diagnostic principal", 1.602, 9.8),
    480: ("P", "PRE", "Lebertransplantation", "Transplantation hépatique", 13.870, 34.5),
    481: ("P", "PRE", "Knochenmarktransplantation", "Greffe de moelle osseuse", 9.925, 31.0),
    482: ("P", "PRE", "Tracheostomie bei Erkrankungen von Gesicht, Mund und Hals",
          "Trachéotomie pour affections de la face, de la bouche et du cou", 3.620, 16.8),
    483: ("P", "PRE", "Tracheostomie mit maschineller Beatmung ausser bei Erkrankungen von Gesicht, Mund und Hals",
          "Trachéotomie avec ventilation sauf pour affections de la face, de la bouche et du cou", 11.204, 39.7),
    490: ("M", "25", "HIV mit oder ohne andere Begleiterkrankung", "VIH avec ou sans autre affection associée",
          1.390, 11.2),
    495: ("P", "PRE", "Lungentransplantation", "Transplantation pulmonaire", 14.512, 36.2),
    512: ("P", "PRE", "Simultane Pankreas- und Nierentransplantation",
          "Transplantation simultanée du pancréas et du rein", 10.118, 24.9),
    513: ("P", "PRE", "Pankreastransplantation", "Transplantation du pancréas", 8.760, 22.0),
    530: ("P", "01", "Kraniotomie mit schwerer CC", "Craniotomie avec CC majeure", 5.104, 19.6),
    541: ("P", "PRE", "Tracheostomie mit maschineller Beatmung > 96 Stunden, mit schwerer CC",
          "Trachéotomie avec ventilation > 96 heures, avec CC majeure", 15.020, 42.3),
    542: ("P", "PRE", "Tracheostomie mit maschineller Beatmung > 96 Stunden, ohne schwere CC",
          "Trachéotomie avec ventilation > 96 heures, sans CC majeure", 10.640, 33.1),
    544: ("P", "08", "Ersatz grosser Gelenke mit schweren Komplikationen",
          "Remplacement d'une articulation majeure avec complications majeures", 3.505, 19.3),
    545: ("P", "05", "Eingriffe an Herzklappen mit schwerer CC",
          "Interventions sur les valves cardiaques avec CC majeure", 7.316, 22.8),
    547: ("P", "05", "Koronarer Bypass mit schwerer CC", "Pontage coronarien avec CC majeure", 6.540, 19.9),
    550: ("P", "05", "Andere vaskuläre Eingriffe mit schwerer CC",
          "Autres interventions vasculaires avec CC majeure", 3.912, 17.5),
    558: ("P", "05", "Perkutane kardiovaskuläre Eingriffe mit Stent und schwerer CC",
          "Interventions cardiovasculaires percutanées avec stent et CC majeure", 2.508, 9.2),
    564: ("P", "10", "Eingriffe bei Adipositas", "Interventions pour obésité", 2.214, 8.6),
    567: ("P", "11", "Eingriffe an Niere, Harnleiter und grosse Eingriffe an der Harnblase mit schwerer CC",
          "Interventions sur les reins, les uretères et interventions majeures sur la vessie avec CC majeure",
          4.102, 20.3),
    585: ("P", "06", "Grosse Eingriffe an Magen, Ösophagus, Duodenum, Dünn- und Dickdarm mit schwerer CC",
          "Interventions majeures sur l'estomac, l'œsophage, le duodénum, l'intestin grêle et le côlon avec CC majeure",
          5.360, 24.1),
    586: ("M", "03", "Infektionen der oberen Atemwege, Alter > 17",
          "Infections des voies respiratoires supérieures, âge > 17", 0.602, 4.8),
    587: ("M", "03", "Infektionen der oberen Atemwege, Alter < 18",
          "Infections des voies respiratoires supérieures, âge < 18", 0.512, 3.6),
    629: ("M", "15", "Neugeborenes, Geburtsgewicht > 2499 g, ohne signifikante OR-Prozedur, mit anderem Problem",
          "Nouveau-né, poids > 2499 g, sans intervention significative, avec autre problème", 0.331, 4.9),
    637: ("M", "15", "Neugeborenes, Geburtsgewicht < 750 g, verstorben",
          "Nouveau-né, poids < 750 g, décédé", 2.860, 6.5),
    650: ("P", "14", "Sectio caesarea mit äusserst schweren CC", "Césarienne avec CC très sévères", 1.702, 10.2),
    652: ("M", "14", "Vaginale Entbindung mit äusserst schweren CC",
          "Accouchement par voie basse avec CC très sévères", 0.981, 6.3),
    738: ("P", "01", "Kraniotomie, Alter < 18, mit CC", "Craniotomie, âge < 18, avec CC", 3.904, 13.0),
    739: ("P", "01", "Kraniotomie, Alter < 18, ohne CC", "Craniotomie, âge < 18, sans CC", 2.870, 8.1),
    740: ("M", "04", "Zystische Fibrose", "Mucoviscidose", 1.702, 12.9),
    760: ("M", "01", "Spezifische zerebrovaskuläre Störungen mit mässig schweren CC",
          "Troubles cérébrovasculaires spécifiques avec CC modérées", 1.512, 12.6),
    761: ("M", "01", "Spezifische zerebrovaskuläre Störungen mit schweren CC",
          "Troubles cérébrovasculaires spécifiques avec CC sévères", 1.903, 15.1),
    762: ("M", "04", "Pneumonie mit mässig schweren CC", "Pneumonie avec CC modérées", 1.231, 10.4),
    763: ("M", "04", "Pneumonie mit schweren CC", "Pneumonie avec CC sévères", 1.608, 12.9),
    764: ("M", "05", "Herzinsuffizienz mit mässig schweren CC", "Insuffisance cardiaque avec CC modérées", 1.204, 11.2),
    765: ("M", "05", "Herzinsuffizienz mit schweren CC", "Insuffisance cardiaque avec CC sévères", 1.598, 13.8),
    766: ("M", "06", "Gastrointestinale Blutung mit mässig schweren CC",
          "Hémorragie gastro-intestinale avec CC modérées", 1.103, 8.6),
    767: ("M", "06", "Gastrointestinale Blutung mit schweren CC",
          "Hémorragie gastro-intestinale avec CC sévères", 1.407, 10.9),
    770: ("M", "11", "Infektionen der Harnorgane mit mässig schweren CC",
          "Infections des voies urinaires avec CC modérées", 0.902, 8.1),
    771: ("M", "11", "Infektionen der Harnorgane mit schweren CC",
          "Infections des voies urinaires avec CC sévères", 1.190, 10.5),
    803: ("P", "PRE", "Allogene Knochenmarktransplantation", "Allogreffe de moelle osseuse", 12.340, 38.2),
    804: ("P", "PRE", "Autologe Knochenmarktransplantation", "Autogreffe de moelle osseuse", 6.870, 25.4),
}

# Sibling groups shown as related groups: each group lists the others.
FAMILIES = [
    [1, 2, 530], [738, 739], [104, 105, 545], [146, 147], [148, 149, 585], [154, 155, 156],
    [221, 222], [303, 304, 305, 567], [24, 25], [89, 90], [121, 122], [174, 175], [320, 321],
    [107, 547], [112, 558], [389, 391], [403, 405], [370, 371, 650], [372, 373, 652], [468, 476, 477],
    [480, 481, 803, 804], [482, 483, 541, 542], [586, 587], [124, 125], [14, 760, 761],
    [762, 763], [127, 764, 765], [766, 767], [770, 771], [209, 471, 544],
]

# The groups of the SPG rules: number -> (kind, MDC, German, French, weight,
# mean stay, groups it comes from).
SPECIAL = {
    900: ("O", "PRE", "Verstorben innerhalb von 24 Stunden", "Décès dans les 24 heures", 0.312, 1.0, []),
    901: ("M", "PRE", "Verlegt innerhalb von 24 Stunden", "Transfert dans les 24 heures", 0.281, 1.0, []),
    1901: ("P", "PRE", "Verlegt innerhalb von 24 Stunden, mit OR-Prozedur",
           "Transfert dans les 24 heures, avec intervention", 0.514, 1.0, []),
    902: ("P", "05", "Implantation eines Kardioverters/Defibrillators",
          "Implantation d'un défibrillateur cardiaque", 4.860, 8.4, [116]),
    903: ("P", "05", "Implantation eines Kardioverters/Defibrillators mit äusserst schweren CC",
          "Implantation d'un défibrillateur cardiaque avec CC très sévères", 6.210, 14.9, [545]),
    904: ("P", "PRE", "Allogene Knochenmarktransplantation mit Stammzellaufbereitung",
          "Allogreffe de moelle osseuse avec préparation des cellules souches", 15.860, 41.7, [803]),
    905: ("P", "PRE", "Entnahme von Knochenmark oder Stammzellen",
          "Prélèvement de moelle osseuse ou de cellules souches", 2.930, 9.8, [804]),
    906: ("P", "PRE", "Autologe Knochenmarktransplantation ohne Stammzellentnahme",
          "Autogreffe de moelle osseuse sans prélèvement de cellules souches", 5.410, 22.6, [804]),
    907: ("O", "15", "Neugeborenes, verstorben innerhalb von 24 Stunden",
          "Nouveau-né décédé dans les 24 heures", 0.402, 1.0, [637]),
    908: ("O", "PRE", "Überlieger aus dem Vorjahr", "Cas reporté de l'année précédente", 0.000, 10.0, []),
    911: ("P", "01", "Implantation eines Neurostimulators", "Implantation d'un neurostimulateur", 4.120, 6.2, [7]),
    912: ("P", "01", "Wechsel eines Neurostimulators", "Remplacement d'un neurostimulateur", 2.704, 4.1, [7]),
    913: ("P", "05", "Endovaskuläre Implantation einer Aortenprothese",
          "Implantation endovasculaire d'une prothèse aortique", 5.330, 10.6, [550]),
    914: ("P", "22", "Ausgedehnte Verbrennungen mit Hauttransplantation",
          "Brûlures étendues avec greffe de peau", 6.912, 28.4, [458]),
    915: ("P", "01", "Implantation einer Medikamentenpumpe bei chronischem Schmerz",
          "Implantation d'une pompe à médicaments pour douleur chronique", 3.250, 6.9, [271, 221]),
    917: ("P", "08", "Arthroskopie am Kniegelenk mit CC", "Arthroscopie du genou avec CC", 1.110, 4.6, [221]),
    918: ("P", "08", "Arthroskopie am Kniegelenk ohne CC", "Arthroscopie du genou sans CC", 0.702, 2.4, [222]),
    920: ("P", "PRE", "Verstorben innerhalb von 24 Stunden, mit OR-Prozedur",
          "Décès dans les 24 heures, avec intervention", 0.986, 1.0, []),
    921: ("M", "PRE", "Verstorben innerhalb von 24 Stunden, ohne OR-Prozedur",
          "Décès dans les 24 heures, sans intervention", 0.344, 1.0, []),
    930: ("M", "08", "Rückenbeschwerden, Alter > 75", "Affections médicales du dos, âge > 75", 0.904, 9.8, [243]),
    932: ("P", "03", "Rekonstruktive Eingriffe an Ohr, Nase, Mund und Hals",
          "Interventions reconstructrices sur oreilles, nez, bouche et gorge", 1.806, 6.0, [63]),
    933: ("P", "06", "Komplexe Eingriffe an Ösophagus und Magen, Alter > 17, mit CC",
          "Interventions complexes sur l'œsophage et l'estomac, âge > 17, avec CC", 4.410, 22.0, [154]),
    934: ("P", "06", "Komplexe Eingriffe an Ösophagus und Magen, Alter > 17, ohne CC",
          "Interventions complexes sur l'œsophage et l'estomac, âge > 17, sans CC", 3.270, 15.2, [155]),
    935: ("P", "06", "Komplexe Eingriffe an Ösophagus und Magen, Alter < 18",
          "Interventions complexes sur l'œsophage et l'estomac, âge < 18", 3.012, 12.8, [156]),
    936: ("P", "06", "Komplexe Eingriffe an Ösophagus und Magen mit schwerer CC",
          "Interventions complexes sur l'œsophage et l'estomac avec CC majeure", 6.880, 29.6, [585]),
    937: ("P", "11", "Komplexe Eingriffe an Niere und Harnwegen bei Neubildung",
          "Interventions complexes sur les reins et les voies urinaires pour néoplasie", 3.640, 16.3, [303]),
    938: ("P", "11", "Komplexe Eingriffe an Niere und Harnwegen mit CC",
          "Interventions complexes sur les reins et les voies urinaires avec CC", 3.105, 14.7, [304]),
    939: ("P", "11", "Komplexe Eingriffe an Niere und Harnwegen ohne CC",
          "Interventions complexes sur les reins et les voies urinaires sans CC", 2.240, 9.9, [305]),
    940: ("P", "11", "Komplexe Eingriffe an Niere und Harnwegen mit schwerer CC",
          "Interventions complexes sur les reins et les voies urinaires avec CC majeure", 5.470, 24.8, [567]),
    810: ("P", "06", "Endoskopische Eingriffe, Kurzlieger", "Interventions endoscopiques, séjour court", 0.512, 1.6, []),
    811: ("P", "01", "Kraniotomie ohne komplexe Prozedur", "Craniotomie sans intervention complexe",
          2.604, 8.9, [1, 2, 530]),
    812: ("P", "05", "Kardiothorakale Eingriffe ohne Herzoperation",
          "Interventions cardiothoraciques sans chirurgie cardiaque", 3.305, 11.5, [108, 547]),
    813: ("M", "10", "Diabetes mellitus, Alter < 18", "Diabète, âge < 18", 0.912, 6.3, [295]),
    814: ("M", "04", "Zystische Fibrose, Alter < 18", "Mucoviscidose, âge < 18", 2.106, 14.2, [740]),
    858: ("P", "10", "Bariatrische Eingriffe bei morbider Adipositas mit Begleiterkrankung",
          "Interventions bariatriques pour obésité morbide avec comorbidité", 2.806, 7.4, [564]),
    859: ("P", "PRE", "Tracheostomie mit komplexer Intensivbehandlung",
          "Trachéotomie avec soins intensifs complexes", 6.120, 24.7, [482]),
    866: ("P", "10", "Bariatrische Eingriffe ohne morbide Adipositas",
          "Interventions bariatriques sans obésité morbide", 2.410, 6.1, [564]),
    873: ("P", "05", "Koronarer Bypass bei Kardiomyopathie", "Pontage coronarien pour cardiomyopathie",
          7.230, 21.5, [547]),
    874: ("P", "05", "Perkutane Koronarintervention mit mehreren Stents",
          "Intervention coronarienne percutanée avec plusieurs stents", 3.104, 7.8, [558]),
    985: ("M", "17", "Chemotherapie bei akuter Leukämie", "Chimiothérapie pour leucémie aiguë", 1.408, 7.9, [410]),
    986: ("M", "17", "Chemotherapie bei anderen hämatologischen Neubildungen",
          "Chimiothérapie pour autres néoplasmes hématologiques", 1.012, 5.1, [410]),
    987: ("M", "17", "Chemotherapie, Alter < 18", "Chimiothérapie, âge < 18", 1.306, 5.8, [410]),
    988: ("M", "15", "Neugeborenes mit anderem Problem, zuverlegt", "Nouveau-né avec autre problème, transféré",
          0.402, 4.6, [629]),
}

# Which SPG groups each cost-weight version can assign (by its rule sets).
SET_A = [900, 901, 902, 903, 904, 905, 906]
SETS_5_1 = [901, 902, 903, 904, 905, 906, 907, 908, 911, 912, 913, 914, 915, 917, 918, 920, 921,
            930, 932, 933, 934, 935, 936, 937, 938, 939, 940]
SETS_6_0 = [g for g in SETS_5_1] + [1901, 859, 810, 811, 812, 813, 814, 858, 866, 873, 874,
                                     985, 986, 987, 988]
SPECIAL_BY_VERSION = {"3.1": SET_A, "4.1": SET_A, "5.1": SETS_5_1, "6.0": SETS_6_0}

# Versions in which the generated groups of the numbers from 478 on appear.
def first_version_of(number):
    if number <= 640:
        return "3.1"
    if number <= 720:
        return "4.1"
    if number <= 800:
        return "5.1"
    return "6.0"


# ---- domain lists and tables ----------------------------------------------

LIST_5_1 = {
    "Lpremdc": ["480", "481", "483", "495", "512", "513", "541", "542"],
    "Lcdef": ["3794", "3795", "3796", "3797", "3798", "0051", "0054"],
    "Litic": ["3173", "4240", "4241", "4242", "4251", "4252", "4253", "4254", "4255", "4258",
              "4259", "4261", "4262", "4263", "4264", "4265", "4266", "4268", "4269", "4287",
              "435", "436", "437", "4389", "4391", "4399", "4439", "445", "4672", "5182", "5183"],
    "Listimc": ["8694", "8695", "8696", "8697", "8698"],
    "Lkiduri": ["4052", "4053", "4054", "4059", "5561", "5587", "5634", "5640", "5641", "5642",
                "5651", "5652", "5661", "5662", "5671", "5672", "5673", "5674", "5675", "5679",
                "5681", "5682", "5684", "5685", "5686", "5689", "5695", "5771", "5779"],
    "Lenmt": ["2933", "294", "3171", "3172", "3175", "3179", "7662", "7663", "7666", "7667",
              "7674", "7676", "7677", "7679", "7691", "7692", "8669", "8670", "8674", "8675"],
    "Lopknee": ["8076", "8140", "8142", "8143", "8144", "8145", "8146", "8147", "8149"],
}

LIST_6_0_EXTRA = {
    "Licc": ["9671", "9672", "8961", "8962", "8964"],
    "Lexcendo": ["5110", "5114", "5187", "4233", "4524"],
    "Lincendo": ["4513", "4516", "4523", "4524", "4542", "4443", "5122"],
    "Lcranio": ["0124", "0125", "0131", "0139", "0151", "0159", "0221"],
    "Lcardio": ["3510", "3512", "3521", "3522", "3533", "3611", "3612", "3613", "3615", "3961"],
    "Lsgd": ["4382", "4431", "4438", "4468", "4495"],
    "Lcm": ["I420", "I421", "I422", "I425", "I428", "I429"],
    "Lsuc": ["E6601", "E6602", "E6680", "E6690", "E6620"],
    "Lnicc": ["14", "475", "483", "541", "542"],
    "Laclk": ["C910", "C920", "C924", "C925", "C950"],
    "Lnoaclk": ["C833", "C835", "C851", "C900", "C911"],
    "Lapincsh": ["39", "40", "42", "119", "162", "225", "229", "270", "364", "6"],
    "Lapexcsh": ["119", "364"],
}

# "Tdelic": delivery procedures; DRG by severity in columns 2, 3, 4.
TDELIC = {
    "7359": ["373", "372", "652"],
    "7221": ["373", "372", "652"],
    "7361": ["373", "373", "372"],
    "7499": ["371", "370", "650"],
    "741": ["371", "370", "650"],
}
# "Tcbproc": pairs "lower-higher"; columns 3 to 7 by severity and age
# (3 sev<2 age<18, 4 sev<2 adult, 5 sev<4 age<18, 6 sev<4 adult, 7 sev>=4).
TCBPROC = {
    "4573-5459": ["149", "149", "148", "148", "146"],
    "8151-8154": ["209", "209", "209", "209", "471"],
    "3512-3961": ["105", "105", "104", "104", "104"],
    "4573-8151": ["149", "149", "148", "148", "148"],
}
# "Tsingproc": columns 2 to 6 (2 sev<2 adult, 3 sev<2 age<18, 4 sev<4 adult,
# 5 sev<4 age<18, 6 sev>=4).
TSINGPROC = {
    "4573": ["149", "149", "148", "148", "146"],
    "5459": ["159", "159", "159", "159", "148"],
    "8151": ["209", "209", "209", "209", "471"],
    "8154": ["209", "209", "209", "209", "209"],
    "0131": ["2", "739", "1", "738", "530"],
    "3512": ["105", "105", "104", "104", "545"],
}
# "Tcsp": procedure pairs, "KEY2" in column 1.
TCSP = ["0066-3606", "0066-3607", "3606-3607"]
# "Tccm": DRG "-" procedure -> new DRG in column 3.
TCCM = {"125-3722": "124", "89-9604": "475", "183-4443": "174"}
# "Tapccm": DRG -> final group in column 2.
TAPCCM = {"89": "475", "127": "121"}
# "Tapcc": DRG -> DRG for severity 2 (column 2), severity 3 (column 3).
TAPCC = {"14": ["760", "761"], "89": ["762", "763"], "127": ["764", "765"], "174": ["766", "767"],
         "320": ["770", ""]}
# "Tapcc2": DRG -> DRG for severity 3 when "Tapcc" has none.
TAPCC2 = {"320": "771"}
# "Tapmop": DRG -> threshold of flagged procedures (column 2), group (3).
TAPMOP = {"209": ("2", "471"), "148": ("3", "146")}


def table_groups():
    """Every group a 6.0 table can yield; each is defined in NAMED."""
    out = set()
    for cols in list(TDELIC.values()) + list(TCBPROC.values()) + list(TSINGPROC.values()):
        out.update(c for c in cols if c)
    out.update(TCCM.values())
    out.update(TAPCCM.values())
    for cols in TAPCC.values():
        out.update(c for c in cols if c)
    out.update(TAPCC2.values())
    out.update(g for _, g in TAPMOP.values())
    return {int(g) for g in out}


def grouper_drgs():
    """Every DRG the stand-in grouper's output dictionary lists, in any
    version: each is defined in NAMED, so that its kind and MDC agree with
    the grouper's tables."""
    out = set()
    with open(os.path.join(HERE, "..", "grouper", "swissout.dic"), encoding="cp1252") as f:
        for line in f:
            if line.startswith("DRG|"):
                out.add(int(line.split("|")[1]))
    return out


def listed_drgs():
    """Every DRG a list or table names as a key: present in every version."""
    out = set(LIST_5_1["Lpremdc"])
    out.update(LIST_6_0_EXTRA["Lnicc"] + LIST_6_0_EXTRA["Lapincsh"] + LIST_6_0_EXTRA["Lapexcsh"])
    out.update(k.split("-")[0] for k in TCCM)
    out.update(TAPCCM.keys())
    out.update(TAPCC.keys())
    out.update(TAPCC2.keys())
    out.update(TAPMOP.keys())
    return {int(g) for g in out}


# ---- groups ---------------------------------------------------------------

def mdc_of(number):
    for lo, hi, mdc in MDC_RANGES:
        if lo <= number <= hi:
            return mdc
    return MDC_OF_LATE_BLOCK[(number // 20) % len(MDC_OF_LATE_BLOCK)]


def join_text(stem, qualifier):
    if not qualifier[0]:
        return stem
    return (stem[0] + ", " + qualifier[0], stem[1] + ", " + qualifier[1])


def generated_groups(rng, reserved, required):
    """Groups made up from the stems: number -> (kind, MDC, de, fr, weight,
    mean stay), and their families. Numbers in `required` are never left
    out."""
    groups = {}
    families = []
    used_stems = {}
    numbers = [n for n in range(1, 478) if n not in reserved]
    numbers += [n for n in range(478, 901)
                if n not in reserved and (n in required or rng.random() < 0.32)]
    i = 0
    while i < len(numbers):
        number = numbers[i]
        if number < 478 and number not in required and rng.random() < 0.12:
            i += 1  # a gap in the numbering
            continue
        mdc = mdc_of(number)
        surgical_stems, medical_stems = STEMS[mdc]
        span = next(((lo, hi) for lo, hi, m in MDC_RANGES if lo <= number <= hi), None)
        if not surgical_stems or not medical_stems:
            surgical = bool(surgical_stems)
        elif span:
            surgical = number - span[0] < 0.4 * (span[1] - span[0] + 1)
        else:
            surgical = rng.random() < 0.4
        stems = surgical_stems if surgical else medical_stems
        # Stems are taken in turn; a stem taken again gets the next variant,
        # so that no two groups share a text.
        use = used_stems.get((mdc, surgical), 0)
        used_stems[(mdc, surgical)] = use + 1
        stem = stems[use % len(stems)]
        variants = SURGICAL_VARIANTS if surgical else MEDICAL_VARIANTS
        variant = variants[(use // len(stems)) % len(variants)]
        if variant[0]:
            stem = (stem[0] + " " + variant[0], stem[1] + " " + variant[1])
        # A family of consecutive numbers with the same stem.
        size = rng.choice([1, 2, 2, 3])
        members = [numbers[j] for j in range(i, min(i + size, len(numbers)))
                   if mdc_of(numbers[j]) == mdc and numbers[j] - number < 6]
        qualifiers = {1: [("", "")], 2: [WITH_CC, WITHOUT_CC],
                      3: [(ADULT[0] + ", " + WITH_CC[0], ADULT[1] + ", " + WITH_CC[1]),
                          (ADULT[0] + ", " + WITHOUT_CC[0], ADULT[1] + ", " + WITHOUT_CC[1]),
                          CHILD]}[len(members)]
        # Weights follow the stay, surgical groups at a higher rate per day.
        if surgical:
            stay = rng.uniform(2.5, 13.0)
            base = 0.35 + stay * 0.2 * rng.uniform(0.8, 1.25)
        else:
            stay = rng.uniform(2.8, 12.0)
            base = 0.15 + stay * 0.11 * rng.uniform(0.8, 1.25)
        if mdc == "PRE":
            base *= 3.0
            stay *= 2.0
        for k, member in enumerate(members):
            factor = [1.0, 0.74, 0.82][k] if len(members) > 1 else 1.0
            de, fr = join_text(stem, qualifiers[k])
            groups[member] = ("P" if surgical else "M", mdc, de, fr, round(base * factor, 3),
                              round(stay * (factor if k < 2 else 0.7), 1))
        if len(members) > 1:
            families.append(members)
        i += len(members)
    return groups, families


def stay_limits(alos):
    """Low trim, high trim, second high trim around a mean stay."""
    low = max(1, int(alos // 3))
    if low >= alos:
        low = max(0, math.ceil(alos) - 1)
    high = math.ceil(alos * 2.1) + 1
    second = high + math.ceil(alos * 1.6) + 2
    return low, high, second


def fmt_weight(w):
    return "%.3f" % w


def build_rows(rng):
    reserved = set(NAMED) | set(SPECIAL)
    generated, gen_families = generated_groups(rng, reserved, listed_drgs())
    groups = dict(generated)
    for number, (kind, mdc, de, fr, cw, alos) in NAMED.items():
        groups[number] = (kind, mdc, de, fr, cw, alos)
    for number in sorted(table_groups() | grouper_drgs()):
        if number not in NAMED:
            raise SystemExit("group %d of a table or of the grouper has no definition" % number)

    related = {}
    for family in FAMILIES + gen_families:
        for member in family:
            related[member] = [m for m in family if m != member]
    for number, row in SPECIAL.items():
        related[number] = list(row[6])

    # Drift of weights and stays from version to version, per group.
    drift = {}
    for number in sorted(set(groups) | set(SPECIAL)):
        drift[number] = [rng.uniform(0.93, 1.07) for _ in VERSIONS]
    factors = {}
    for number in sorted(set(groups) | set(SPECIAL)):
        factors[number] = (rng.choice(["2.10", "2.25", "2.43", "2.43", "2.58"]),
                           rng.choice(["0.65", "0.70", "0.70", "0.75"]))

    def text_of(number):
        if number in SPECIAL:
            return SPECIAL[number][2], SPECIAL[number][3]
        return groups[number][2], groups[number][3]

    rows = {}
    for vi, version in enumerate(VERSIONS):
        out = []
        members = [n for n in groups
                   if n < 478 or n in NAMED or n in listed_drgs() or n in grouper_drgs() or
                   VERSIONS.index(first_version_of(n)) <= vi]
        members += SPECIAL_BY_VERSION[version]
        for number in sorted(set(members)):
            if number in SPECIAL:
                kind, mdc, de, fr, cw, alos, _ = SPECIAL[number]
                marker = "S"
            else:
                kind, mdc, de, fr, cw, alos = groups[number]
                marker = "D"
            # Weights and stays are given for 5.1; other versions drift from
            # them, except the weights the 6.0 searches compare (5.1 rows).
            scale = 1.0 if version == "5.1" else drift[number][vi]
            stay_scale = 1.0 + 0.03 * (2 - vi)
            weight = cw * scale
            mean = max(1.0, alos * stay_scale)
            if number in SPECIAL and alos <= 1.0:
                mean = 1.3  # short-stay groups: one day and a few hours
            low, high, second = stay_limits(mean)
            f13, f14 = factors[number] if version == "6.0" else ("", "")
            rel = related.get(number, [])
            rel_code1 = str(rel[0]) if rel else ""
            cols = [kind, rel_code1, mdc, MDC_TEXTS[mdc][0], MDC_TEXTS[mdc][1], de, fr,
                    fmt_weight(weight), "%.1f" % mean, str(low), str(high), str(second),
                    f13, f14, marker, "", ""]
            for r in rel[1:4]:
                rde, rfr = text_of(r)
                cols += [str(r), rde, rfr]
            while cols and cols[-1] == "":
                cols.pop()
            out.append("%s#%d|%s|" % (version, number, "|".join(cols)))
        rows[version] = out
    return rows


def dom_rows(version):
    prefix = "cw" + version + "_"
    out = []
    lists = dict(LIST_5_1)
    if version == "6.0":
        lists.update(LIST_6_0_EXTRA)
    for name in sorted(lists):
        for value in lists[name]:
            out.append("%s%s_%s|KEY|" % (prefix, name, value))
    if version != "6.0":
        return out
    for proc, drgs in sorted(TDELIC.items()):
        out.append("%sTdelic_%s|KEY|%s|" % (prefix, proc, "|".join(drgs)))
    for pair, drgs in sorted(TCBPROC.items()):
        out.append("%sTcbproc_%s|KEY2||%s|" % (prefix, pair, "|".join(drgs)))
    for proc, drgs in sorted(TSINGPROC.items()):
        out.append("%sTsingproc_%s|KEY|%s|" % (prefix, proc, "|".join(drgs)))
    for pair in TCSP:
        out.append("%sTcsp_%s|KEY2|" % (prefix, pair))
    for key, drg in sorted(TCCM.items()):
        out.append("%sTccm_%s|KEY|%s|%s|" % (prefix, key, key.split("-")[0], drg))
    for drg, group in sorted(TAPCCM.items()):
        out.append("%sTapccm_%s|KEY|%s|" % (prefix, drg, group))
    for drg, cols in sorted(TAPCC.items()):
        out.append("%sTapcc_%s|KEY|%s|" % (prefix, drg, "|".join(cols)))
    for drg, group in sorted(TAPCC2.items()):
        out.append("%sTapcc2_%s|KEY|%s|" % (prefix, drg, group))
    for drg, (threshold, group) in sorted(TAPMOP.items()):
        out.append("%sTapmop_%s|KEY|%s|%s|" % (prefix, drg, threshold, group))
    return out


HEADER = ("# Sample catalogue, synthetic: made up for trying and testing Kormilan,\n"
          "# not for billing. Written by data/catalogue/make_catalogue.py --seed %d.\n")


def write(path, header, rows):
    with open(path, "w", encoding="cp1252", newline="\n") as f:
        f.write(header)
        for row in rows:
            f.write(row + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=20071219)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    rows = build_rows(rng)
    os.makedirs(os.path.join(HERE, "drg"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "dom"), exist_ok=True)
    header = HEADER % args.seed
    for version in VERSIONS:
        write(os.path.join(HERE, "drg", "groups_%s.txt" % version),
              header + "# Group rows of cost-weight version %s: %s#<group>|<columns>|\n"
              % (version, version), rows[version])
    for version in ["5.1", "6.0"]:
        write(os.path.join(HERE, "dom", "lists_%s.txt" % version),
              header + "# Lists and tables of the SPG rules, cost-weight version %s\n" % version,
              dom_rows(version))


if __name__ == "__main__":
    main()
