-- Picbook album, schema version 1.
-- An album is one SQLite file: the pictures and sounds themselves (as BLOBs),
-- their texts, the play order and the album-wide settings. Text columns
-- compare ignoring case, as the programs name and look up values that way.
-- Identity columns never reuse a number, so an id read back as the table's
-- largest is always the row just added.

PRAGMA page_size = 65536;
PRAGMA application_id = 1346521905; -- 0x50424B31, "PBK1"
PRAGMA user_version = 1;

BEGIN;

-- Album-wide settings: exactly one row.
CREATE TABLE setting (
    Title             TEXT COLLATE NOCASE,
    BackgroundColor   INTEGER,             -- 0x00BBGGRR
    BackgroundPicture BLOB,
    PhotoRemainSecond TEXT COLLATE NOCASE,
    X_percent         INTEGER,
    Y_percent         INTEGER,
    W_percent         INTEGER,
    H_percent         INTEGER,
    Password          TEXT COLLATE NOCASE, -- argon2id verifier; empty: none
    PlayPassword      TEXT COLLATE NOCASE  -- argon2id verifier; empty: none
);

-- Every picture of the album, in or out of the play order.
CREATE TABLE pic_Library (
    pic_ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    pic_Title       TEXT COLLATE NOCASE,
    pic_Date        DATETIME,
    pic_Description TEXT COLLATE NOCASE,
    pic_Size        TEXT COLLATE NOCASE, -- "<width> X <height>" in pixels
    pic_FileName    TEXT COLLATE NOCASE,
    pic_FileSize    INTEGER,
    pictureBinary   BLOB
);

-- The play order: position (from 0) and the picture shown there.
CREATE TABLE pic_Sequance (
    pic_Sequance INTEGER,
    pic_ID       INTEGER
);
CREATE INDEX pic_Sequance_by_position ON pic_Sequance (pic_Sequance);

-- Text overlays drawn over a picture.
CREATE TABLE pic_Text (
    pic_ID         INTEGER,
    txt_Name       TEXT COLLATE NOCASE,
    [Text]         TEXT COLLATE NOCASE,
    X_percent      DOUBLE,
    Y_percent      DOUBLE,
    FontName       TEXT COLLATE NOCASE,
    FontSize       DOUBLE,
    FontBold       BOOLEAN,
    FontItalic     BOOLEAN,
    FontUnderLine  BOOLEAN,
    FontStrikethru BOOLEAN,
    ForeColor      INTEGER,            -- 0x00BBGGRR
    Visible        BOOLEAN
);
CREATE INDEX pic_Text_by_picture ON pic_Text (pic_ID);

-- Background sounds, played in ascending sound_ID order.
CREATE TABLE sound (
    sound_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FileName TEXT COLLATE NOCASE,
    sound    BLOB
);

-- The database layer's own bookkeeping (the database password verifier).
CREATE TABLE picbook_meta (
    key   TEXT PRIMARY KEY,
    value
);

INSERT INTO setting (Title, BackgroundColor, PhotoRemainSecond,
                     X_percent, Y_percent, W_percent, H_percent, Password, PlayPassword)
VALUES ('', 0, '30', 10, 10, 80, 80, '', '');

COMMIT;
