#!/usr/bin/env python3
"""Writes the example input files and the sample case mix of the stand-in
grouper's dictionaries.

    python3 data/examples/make_examples.py

writes, in data/examples/:
  sample.dat           BFS file, basic MB layout (10 diagnoses, 10 procedures)
  sample_extended.dat  BFS file, extended MB layout (30 diagnoses, 30 procedures)
  sample.spi           SPG case lines
  medstat.txt          one MEDSTAT case line (basic layout)
  medstat17.txt        one MEDSTAT case line (layout "1.7")
  medstatfac.txt       one MEDSTATFAC line
and replaces everything after the marker line "# ---- sample case mix" in
data/grouper/swissin.dic and swissout.dic with the records the example cases
need (the part above the marker is left as it is).

The cases are synthetic. Each one is made to take one path through the SPG
rules; CASES says which. The files are written with CR LF line ends.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
GROUPER_DIR = os.path.join(HERE, "..", "grouper")
MARKER = "# ---- sample case mix"
VERSION_CODES = ["03016", "03017", "03018"]

# ---- dictionary records of the case mix -----------------------------------
# The same in every version unless a version is named. Codes of the part
# above the marker are not repeated (a key given twice is an error).

DX = [  # code, MDC, medical DRG, sex
    ("P070", "15", "637", ""), ("P599", "15", "629", ""), ("C920", "17", "405", ""),
    ("C833", "17", "403", ""), ("C900", "17", "403", ""), ("Z511", "17", "410", ""),
    ("K703", "07", "202", ""), ("C320", "03", "064", ""), ("I350", "05", "135", ""),
    ("T312", "22", "460", ""), ("C169", "06", "172", ""), ("G200", "01", "012", ""),
    ("Z458", "23", "467", ""), ("I714", "05", "130", ""), ("C64", "11", "318", ""),
    ("N201", "11", "323", ""), ("J342", "03", "072", ""), ("M2336", "08", "256", ""),
    ("L899", "09", "271", ""), ("K573", "06", "175", ""), ("S065", "01", "027", ""),
    ("I340", "05", "135", ""), ("E109", "10", "295", ""), ("E840", "04", "740", ""),
    ("I420", "05", "127", ""), ("E6601", "10", "296", ""), ("I209", "05", "140", ""),
    ("B208", "25", "490", ""), ("J029", "03", "587", ""), ("H251", "02", "047", ""),
    ("K802", "07", "202", ""), ("K409", "06", "183", ""), ("N800", "13", "369", "2"),
]
PR = [  # code, MDC ("*" any), surgical DRG, precedence
    ("3121", "03", "482", "1"), ("5059", "*", "480", "1"), ("4102", "*", "803", "2"),
    ("4101", "*", "804", "2"), ("3794", "05", "116", "5"), ("3522", "05", "105", "10"),
    ("8663", "22", "458", "10"), ("4389", "06", "155", "10"), ("4391", "06", "156", "10"),
    ("0293", "01", "007", "10"), ("3848", "05", "550", "10"), ("5540", "11", "303", "10"),
    ("5551", "11", "305", "10"), ("2152", "03", "063", "10"), ("8026", "08", "222", "10"),
    ("1341", "02", "039", "10"), ("0109", "01", "001", "10"), ("3734", "05", "108", "10"),
    ("3612", "05", "107", "10"), ("0066", "05", "112", "15"), ("4431", "10", "564", "5"),
    ("3722", "05", "125", "20"), ("6029", "*", "476", "50"), ("7499", "14", "371", "10"),
    ("7499", "*", "468", "60"), ("8604", "*", "477", "70"), ("5123", "07", "197", "10"),
    ("5303", "06", "162", "10"), ("6841", "13", "358", "10"),
]
CC = {  # code: level, or a level per version code
    "N183": "2", "D62": "2", "E43": "3", "I4811": "1",
    "R570": {"03016": "3", "03017": "3", "03018": "4"},
}
FLAG = {
    "3794": "3", "3795": "3", "3796": "4", "3522": "2", "5059": "1", "4102": "1", "4101": "1",
    "8663": "1", "4389": "1", "4391": "1", "0293": "1", "3848": "1", "5540": "1", "5551": "1",
    "2152": "1", "8026": "1", "1341": "1", "0109": "1", "3734": "1", "3612": "1", "0066": "1",
    "4431": "1", "7499": "1", "8604": "1", "5123": "1", "5303": "1", "6841": "1", "0131": "1",
    "8140": "1", "4542": "1",
}
SPLIT = [  # DRG, level, DRG
    ("105", "3", "545"), ("155", "2", "154"), ("155", "3", "585"), ("305", "2", "304"),
    ("305", "3", "567"), ("222", "2", "221"), ("107", "3", "547"), ("112", "3", "558"),
    ("175", "2", "174"),
]
# DRGs the records above name, with the labels of the output dictionary;
# those the part above the marker already lists for a version are left out
# there.
LABELS = {
    "001": "Craniotomy age > 17", "007": "Peripheral and cranial nerve procedures",
    "012": "Degenerative nervous system disorders", "027": "Traumatic stupor and coma",
    "039": "Lens procedures", "047": "Other disorders of the eye",
    "063": "Other ear, nose, mouth and throat OR procedures",
    "064": "Ear, nose, mouth and throat malignancy", "072": "Nasal trauma and deformity",
    "105": "Cardiac valve procedures", "107": "Coronary bypass", "108": "Other cardiothoracic procedures",
    "112": "Percutaneous cardiovascular procedures", "116": "Permanent cardiac pacemaker implant",
    "125": "Circulatory disorders with cardiac catheterization", "127": "Heart failure and shock",
    "130": "Peripheral vascular disorders", "135": "Cardiac congenital and valvular disorders",
    "140": "Angina pectoris", "154": "Stomach, esophageal and duodenal procedures with CC",
    "155": "Stomach, esophageal and duodenal procedures without CC",
    "156": "Stomach, esophageal and duodenal procedures age < 18",
    "162": "Inguinal and femoral hernia procedures", "172": "Digestive malignancy",
    "174": "Gastrointestinal hemorrhage with CC", "175": "Gastrointestinal hemorrhage without CC",
    "183": "Esophagitis, gastroenteritis and miscellaneous digestive disorders",
    "197": "Cholecystectomy", "202": "Cirrhosis and alcoholic hepatitis",
    "221": "Knee procedures with CC", "222": "Knee procedures without CC",
    "256": "Other musculoskeletal system diagnoses", "271": "Skin ulcers",
    "295": "Diabetes age < 36", "296": "Nutritional and miscellaneous metabolic disorders",
    "303": "Kidney and ureter procedures for neoplasm",
    "304": "Kidney and ureter procedures for non-neoplasm with CC",
    "305": "Kidney and ureter procedures for non-neoplasm without CC",
    "318": "Kidney and urinary tract neoplasms", "323": "Urinary stones",
    "358": "Uterine and adnexa procedures", "369": "Menstrual and other female reproductive disorders", "371": "Cesarean section without CC",
    "403": "Lymphoma and non-acute leukemia", "405": "Acute leukemia", "410": "Chemotherapy",
    "458": "Non-extensive burns with skin graft", "460": "Non-extensive burns without OR procedure",
    "467": "Other factors influencing health status",
    "468": "Extensive OR procedure unrelated to principal diagnosis",
    "476": "Prostatic OR procedure unrelated to principal diagnosis",
    "477": "Non-extensive OR procedure unrelated to principal diagnosis",
    "480": "Liver transplant", "482": "Tracheostomy for face, mouth and neck diagnoses",
    "490": "HIV with or without other related condition",
    "545": "Cardiac valve procedure with major CC", "547": "Coronary bypass with major CC",
    "550": "Other vascular procedures with major CC",
    "558": "Percutaneous cardiovascular procedure with stent and major CC",
    "564": "Procedures for obesity", "567": "Kidney and urinary tract procedures with major CC",
    "585": "Major stomach, esophageal, duodenal, small and large bowel procedures with major CC",
    "587": "Upper respiratory infections age < 18", "629": "Neonate with other problem",
    "637": "Neonate, birthweight < 750 g, died", "740": "Cystic fibrosis",
    "803": "Allogeneic bone marrow transplant", "804": "Autologous bone marrow transplant",
}


def read_head(path):
    with open(path, encoding="cp1252", newline="") as f:
        text = f.read()
    cut = text.find(MARKER)
    return text if cut < 0 else text[:cut]


def listed_above(head):
    """DRGs each version of the output dictionary's head lists."""
    listed = {}
    version = None
    for line in head.splitlines():
        if line.startswith("[") and line.endswith("]"):
            version = line[1:-1]
            listed.setdefault(version, set())
        elif line.startswith("DRG|") and version:
            listed[version].add(line.split("|")[1])
    return listed


def named_drgs():
    out = set()
    for _, _, drg, _ in DX:
        out.add(drg)
    for _, _, drg, _ in PR:
        out.add(drg)
    for source, _, target in SPLIT:
        out.add(source)
        out.add(target)
    return out


def write_dictionaries():
    intro = (MARKER + " of data/examples and kormil-casegen; written by\n"
             "# data/examples/make_examples.py, which rewrites everything below this line.\n")
    in_path = os.path.join(GROUPER_DIR, "swissin.dic")
    out_path = os.path.join(GROUPER_DIR, "swissout.dic")
    in_text = read_head(in_path) + intro
    for code in VERSION_CODES:
        in_text += "\n[%s]\n" % code
        in_text += "".join("DX|%s|%s|%s|%s|\n" % row for row in DX)
        in_text += "".join("PR|%s|%s|%s|%s|\n" % row for row in PR)
        for c, level in CC.items():
            in_text += "CC|%s|%s|\n" % (c, level if isinstance(level, str) else level[code])
        in_text += "".join("FLAG|%s|%s|\n" % item for item in FLAG.items())
        in_text += "".join("SPLIT|%s|%s|%s|\n" % row for row in SPLIT)
    out_head = read_head(out_path)
    listed = listed_above(out_head)
    out_text = out_head + intro
    for code in VERSION_CODES:
        out_text += "\n[%s]\n" % code
        for drg in sorted(named_drgs()):
            if drg not in listed.get(code, set()):
                out_text += "DRG|%s|%s|\n" % (drg, LABELS[drg])
    for path, head, text in ((in_path, read_head(in_path), in_text),
                             (out_path, out_head, out_text)):
        with open(path, "w", encoding="cp1252", newline="") as f:
            f.write(head + text[len(head):].replace("\n", "\r\n"))


# ---- example cases --------------------------------------------------------

def add_days(date, days):
    """YYYYMMDD plus a number of days."""
    import datetime
    d = datetime.date(int(date[:4]), int(date[4:6]), int(date[6:8])) + datetime.timedelta(days=days)
    return d.strftime("%Y%m%d")


class Case:
    def __init__(self, case_id, path, pdx, sdx=(), procs=(), age="55", sex="1", birth=None,
                 admit="200803100800", days=5, leave_at="1000", admission_type="1",
                 admitted_from="1", discharge=("1", "1", "1"), weight="", coding="B"):
        self.case_id = case_id
        self.path = path  # the rule path the case is made for
        self.pdx = pdx
        self.sdx = list(sdx)
        self.procs = list(procs)
        self.age = age
        self.sex = sex
        self.birth = birth or ("%04d%s" % (int(admit[:4]) - int(age or 0) - 1, "0704"))
        self.admit = admit
        self.discharge_at = add_days(admit[:8], days - 1) + leave_at
        self.admission_type = admission_type
        self.admitted_from = admitted_from
        self.discharge = discharge
        self.weight = weight
        self.coding = coding


def newborn(case_id, path, pdx, admit, days, leave_at, weight, **kw):
    return Case(case_id, path, pdx, age="0", birth=admit[:8], admit=admit, days=days,
                leave_at=leave_at, admission_type=kw.pop("admission_type", "3"), weight=weight,
                sex=kw.pop("sex", "2"), **kw)


DIED = ("5", "9", "9")
TRANSFERRED = ("1", "6", "1")

CASES = [
    newborn("C01", "907 (rule 1): newborn of DRG 637 dying within 24 hours", "P070",
            "200801150310", 1, "1940", "0640", discharge=DIED),
    Case("C02", "908 (rule 2): carried over from the previous year", "I500", age="78",
         admit="200801010000", days=9, leave_at="0900", admission_type="4"),
    Case("C03", "920 (rule 3): died within 24 hours after surgery; A: 900", "I219",
         procs=["3610"], age="71", admit="200802110830", days=1, leave_at="2250", discharge=DIED,
         coding="P"),
    Case("C04", "921 (rule 3): died within 24 hours, medical; A: 900", "I639", age="84", sex="2",
         admit="200803020140", days=1, leave_at="1530", discharge=DIED),
    Case("C05", "1901 / 901 (rule 4): surgical, transferred within 24 hours", "K358",
         procs=["4709"], age="34", sex="2", admit="200803050900", days=1, leave_at="2200",
         discharge=TRANSFERRED),
    Case("C06", "901 (rule 4): medical, transferred within 24 hours", "J189", age="88",
         admit="200803071000", days=2, leave_at="0400", discharge=TRANSFERRED),
    Case("C07", "904 (rule 5): DRG 803 with procedure 0092", "C920", procs=["4102", "0092"],
         age="45", days=38),
    Case("C08", "906 (rule 6): DRG 804 without stem-cell harvest", "C833", procs=["4101"],
         age="58", days=24),
    Case("C09", "905 (rule 9): leukapheresis, any DRG", "C900", procs=["9972"], age="63", days=6),
    Case("C10", "905 (rule 9) from DRG 804 with procedure 4191; fixed sets keep 804", "C833",
         procs=["4101", "4191"], age="52", sex="2", days=21),
    Case("C11", "859 (rule 7, 6.0) for DRG 482 with severity 2; 5.1 keeps 482", "C320",
         sdx=["E870"], procs=["3121"], age="61", days=18),
    Case("C12", "Exit-PREMDC (rule 8): liver transplant", "K703", procs=["5059"], age="54",
         days=30),
    Case("C13", "902 (rule 10): defibrillator, severity below 4", "I500", procs=["3794"],
         age="67", days=5),
    Case("C14", "903 (rule 10): defibrillator with valve surgery, severity 4", "I350",
         sdx=["J960"], procs=["3522", "3795", "3796"], age="74", sex="2", days=19),
    Case("C15", "914 (rule 11): DRG 458 with burns T312", "T312", procs=["8663"], age="39",
         days=21),
    Case("C16", "935 (rule 12): DRG 156 with a Litic procedure", "C169", procs=["4391"],
         age="16", days=10),
    Case("C17", "911 (rule 13): neurostimulator for Parkinson's disease", "G200",
         procs=["0293", "8694"], age="67", days=6),
    Case("C18", "936 (rule 14): DRG 585 with a Litic procedure", "C169", sdx=["R4020"],
         procs=["4389"], age="70", days=27),
    Case("C19", "913 (rule 15): DRG 550 with procedure 3848", "I714", procs=["3848"], age="76",
         days=9),
    Case("C20", "940 (rule 16): DRG 567 with a Lkiduri procedure", "N201", sdx=["R4020"],
         procs=["5551", "5641"], age="69", days=22),
    Case("C21", "933 (rule 17): DRG 154 with a Litic procedure", "C169", sdx=["E870"],
         procs=["4389"], age="66", sex="2", days=19),
    Case("C22", "937 (rule 18): DRG 303 with a Lkiduri procedure", "C64", procs=["5540", "5561"],
         age="59", days=12),
    Case("C23", "938 (rule 19): DRG 304 with a Lkiduri procedure", "N201", sdx=["E870"],
         procs=["5551", "5641"], age="48", days=11),
    Case("C24", "915 (rule 20): procedure 8608, before the knee rules", "M2336", sdx=["E870"],
         procs=["8026", "8608"], age="57", days=5),
    Case("C25", "915 (rule 20): chronic pain R521 with procedures 0390 and 8606", "L899",
         sdx=["R521"], procs=["0390", "8606"], age="81", sex="2", days=8),
    Case("C26", "934 (rule 21): DRG 155 with a Litic procedure", "C169", procs=["4389"],
         age="62", days=12),
    Case("C27", "912 (rule 22): neurostimulator replacement, principal Z458", "Z458",
         procs=["0293", "8695"], age="71", days=3),
    Case("C28", "939 (rule 23): DRG 305 with a Lkiduri procedure", "N201", procs=["5551", "5641"],
         age="44", sex="2", days=7),
    Case("C29", "932 (rule 24): DRG 63 (grouper writes 063) with a Lenmt procedure", "J342",
         procs=["2152", "7662"], age="28", days=4),
    Case("C30", "930 (rule 25): DRG 243, age from the birth year (no age given)", "M545",
         age="", birth="19270412", days=9),
    Case("C31", "917 (rule 26): DRG 221 without a Lopknee procedure", "M2336", sdx=["E870"],
         procs=["8026"], age="63", days=4),
    Case("C32", "918 (rule 27): DRG 222 without a Lopknee procedure", "M2336", procs=["8026"],
         age="41", days=2),
    Case("C33", "DRG 221 with 8140: Lopknee and C keep 221, B gives 917", "M2336", sdx=["E870"],
         procs=["8026", "8140"], age="66", sex="2", days=4),
    Case("C34", "810 (rule 28): endoscopy, stay below 3 days", "K573", procs=["4542"], age="58",
         days=2),
    Case("C35", "Tdelic (rule 29): DRG 468, delivery Z370", "K358", sdx=["Z370"],
         procs=["7499", "7359"], age="29", sex="2", days=6),
    Case("C36", "Tcbproc (rule 29): DRG 476, pair and single of equal weight", "N390",
         procs=["6029", "4573", "5459"], age="72", days=14),
    Case("C37", "Tsingproc (rule 29): DRG 477, the single procedure weighs more", "J189",
         procs=["8604", "8151", "0131"], age="66", days=20),
    Case("C38", "811 (rule 30): craniotomy DRG 1 without a Lcranio procedure", "S065",
         procs=["0109"], age="53", days=9),
    Case("C39", "812 (rule 31): DRG 108 without a Lcardio procedure", "I340", procs=["3734"],
         age="60", days=8),
    Case("C40", "813 (rule 32): DRG 295 below 18", "E109", age="12", sex="2", days=5),
    Case("C41", "814 (rule 33): DRG 740 below 18", "E840", age="10", days=12),
    Case("C42", "873 (rule 34): DRG 547, principal in Lcm", "I420", sdx=["R4020"],
         procs=["3612"], age="64", days=20),
    Case("C43", "874 (rule 35): DRG 558 with a Tcsp pair", "I219", sdx=["A419"],
         procs=["0066", "3606"], age="69", days=8),
    Case("C44", "858 (rule 36): DRG 564, principal in Lsuc", "E6601", procs=["4431"], age="42",
         sex="2", days=5),
    Case("C45", "866 (rule 36): DRG 564, principal not in Lsuc", "E6600", procs=["4431"],
         age="47", sex="2", days=4),
    Case("C46", "Tccm (rule 37): DRG 125 with procedure 3722 becomes 124", "I209",
         procs=["3722"], age="58", days=3),
    Case("C47", "Tapcc (rule 38): severity level 2", "J189", sdx=["E870"], age="77", days=9),
    Case("C48", "Tapcc (rule 38): severity level 3", "I500", sdx=["J960"], age="82", sex="2",
         days=12),
    Case("C49", "Tapcc2 (rule 38): level 3 without a Tapcc column 3", "N390", sdx=["A419"],
         age="79", sex="2", days=10),
    Case("C50", "Tapccm (rule 38): Licc procedure, final group of the table", "I500",
         procs=["9672"], age="73", days=14),
    Case("C51", "rule 38: Licc procedure without a Tapccm row, level 3", "K529", sdx=["E870"],
         procs=["9671"], age="68", days=7),
    Case("C52", "rule 38: DRG 14 in Lnicc with a Licc procedure, level 2", "I639", sdx=["E870"],
         procs=["9672"], age="75", sex="2", days=15),
    Case("C53", "rule 38: MDC 25 with severity 4 stays level 2", "B208", sdx=["A419"], age="38",
         days=13),
    Case("C54", "586 (rule 39): DRG 587 above 17", "J029", age="40", sex="2", days=3),
    Case("C55", "985 (rule 40): chemotherapy, acute leukaemia", "Z511", sdx=["C920"], age="52",
         days=5),
    Case("C56", "986 (rule 41): chemotherapy, lymphoma", "Z511", sdx=["C833"], age="61",
         sex="2", days=4),
    Case("C57", "987 (rule 42): chemotherapy below 18", "Z511", sdx=["D649"], age="12", days=3),
    newborn("C58", "629 (rule 43): newborn born here", "P599", "200804020615", 5, "1100",
            "3420", sex="1"),
    newborn("C59", "988 (rule 43): newborn transferred in", "P599", "200804030915", 6, "1030",
            "3100", admission_type="1"),
    Case("C60", "Tapmop (rule 44): three flagged procedures in DRG 209", "M161",
         procs=["8151", "8154", "7935"], age="74", sex="2", days=15),
    Case("C61", "FSH=1 (rule 45): lens surgery, one day", "H251", procs=["1341"], age="76",
         sex="2", admit="200803110745", days=1, leave_at="1630", coding="P"),
    Case("C62", "FINAL-END only: gastroenteritis", "K529", age="35", days=4),
    Case("C63", "second-stage high outlier: hip fracture, long stay", "S7200", procs=["7935"],
         age="86", sex="2", days=62),
    Case("C64", "low outlier: myocardial infarction, one day", "I219", age="59", days=1,
         leave_at="1800"),
    Case("C65", "ungroupable principal diagnosis (DRG 469)", "R69", age="50", days=2),
]

# Only in the extended layout: more than ten diagnoses and procedures.
EXTENDED_ONLY = [
    Case("C70", "polytrauma with fourteen diagnoses and twelve procedures; Tapmop", "S7200",
         sdx=["S3210", "S2220", "S0650", "S4220", "S8220", "S3640", "T794", "S7210", "S3200",
              "S2230", "D62", "E870", "I10"],
         procs=["7935", "8151", "8154", "7865", "7932", "7915", "3893", "9672", "8604", "9604",
                "9915", "8659"],
         age="34", days=41),
]

P_SEX = {"1": "01", "2": "02", "9": "09"}


def p_code(value):
    """The two-digit form of a one-character code."""
    return ("0" + value) if len(value) == 1 else value


def spg_fields(c):
    """The 105 fields of the SPG case line."""
    coded = c.coding == "P"
    sex = P_SEX[c.sex] if coded else c.sex
    adm_type = p_code(c.admission_type) if coded else c.admission_type
    dis = [p_code(d) for d in c.discharge] if coded else list(c.discharge)
    diags = ([c.pdx] + c.sdx + [""] * 30)[:30]
    procs = (c.procs + [""] * 30)[:30]
    start = c.admit[:8] + "1000" if procs[0] else ""
    fields = ["DRG", c.case_id, c.coding, "", "sample", "71234567", "12", "1", c.case_id, "A",
              sex, c.birth, c.age, "8706", "CH", c.admit, c.admitted_from, adm_type, "2", "1", "1",
              "0", "0", "0", "1", c.discharge_at] + dis
    fields += diags + ["ICD", procs[0], start] + procs[1:] + ["CHOP", c.weight, ""]
    fields += [""] * 6 + [""] * 5
    assert len(fields) == 105, len(fields)
    return fields


def mb_line(c, extended):
    n = 30 if extended else 10
    diags = ([c.pdx] + c.sdx + [""] * 30)[:n]
    procs = (c.procs + [""] * 30)[:n]
    assert len(c.sdx) < n and len(c.procs) <= n, c.case_id
    start = c.admit[:8] + "1000" if procs[0] else ""
    fields = ["MB", "71234567", "12", "1", c.case_id, "A", "0", "", "", "", c.sex, c.birth, c.age,
              "8706", "CH", c.admit, c.admitted_from, c.admission_type, "2", "1", "1", "0", "0",
              "0", "1", c.discharge_at] + list(c.discharge)
    fields += diags + [procs[0], start] + procs[1:]
    assert len(fields) == (90 if extended else 50), len(fields)
    return "|".join(fields) + "|"


def bfs_lines(cases, extended):
    lines = ["KH|71234567|2008|Beispielspital|%s|" % ("30" if extended else "10")]
    for c in cases:
        lines.append(mb_line(c, extended))
        lines.append("MN|71234567|12|1|%s||%s|" % (c.case_id, c.weight))
        lines.append("MF|%s|" % ("STAT-" + c.case_id))
    return lines


def medstat_line(case_id, variant17, coding, sex, birth, admit, adm_type, addition, discharge_at,
                 discharge, diags, procs, weight):
    fields = [case_id, coding, sex, birth, admit]
    if variant17:
        fields.append("1")
    fields += [adm_type, addition, "0", "0", discharge_at] + list(discharge)
    fields += (diags + [""] * 30)[:30] + (procs + [""] * 30)[:30] + [weight]
    assert len(fields) == (75 if variant17 else 74)
    return "|".join(fields) + "|"


def write_lines(name, lines):
    with open(os.path.join(HERE, name), "w", encoding="cp1252", newline="") as f:
        for line in lines:
            f.write(line + "\r\n")


def main():
    write_dictionaries()
    write_lines("sample.dat", bfs_lines(CASES, False))
    write_lines("sample_extended.dat", bfs_lines(CASES + EXTENDED_ONLY, True))
    write_lines("sample.spi", ["|".join(spg_fields(c)) + "|" for c in CASES])
    # MEDSTAT: heart failure with pneumonia, urinary infection and a
    # secondary diagnosis that cannot stand first; one grouper record per
    # diagnosis. Discharged 2007 (5.1/1.8 by the auto list).
    write_lines("medstat.txt", [medstat_line(
        "M2007-0815", False, "P", "02", "19310522", "200711280930", "01", "", "200712061100",
        ("01", "01", "01"), ["I500", "J189", "N390", "E870"], [], "")])
    # MEDSTAT "1.7": the knee case with procedure 8140, discharged 2008
    # (6.0/1.8 by the auto list).
    write_lines("medstat17.txt", [medstat_line(
        "M2008-0042", True, "B", "1", "19470310", "200805130800", "2", "", "200805161000",
        ("1", "1", "1"), ["M2336", "E870"], ["8026", "8140"], "")])
    write_lines("medstatfac.txt", ["936|12|20080315|"])


if __name__ == "__main__":
    main()
