object F: TForm
  Left = 10
  Top = -20
  ClientWidth = 300
  ClientHeight = 200
  Caption = 'a'#13#10'b'
  Color = clBtnFace
  Font.Height = -12
  Font.Style = [fsBold, fsItalic]
  object lb: TLabel
    AutoSize = False
    Left = $10
    Top = 4
    Width = 100
    Height = 14
    Caption = '&Name'
    Margins.Left = 2
    Anchors = [akLeft, akTop, akRight]
  end
  object sh: TShape
    Align = alClient
    AlignWithMargins = True
    Pen.Width = 2
    Brush.Style = bsClear
    Shape = stRoundRect
  end
  object et: TFsEdit
    Left = 8
    Top = 30
    Tip = 'tip'
    TipFont.Height = 12
    MaxLength = 8
    NumberOnly = True
    TabOrder = 0
  end
  object bt: TFsImageButton
    Left = 8
    Top = 60
    Layout = blPictureLeft
    Space = 6
    Background = sh
    Picture.Picture.Data = resource('minimize-normal.png')
  end
  object tm: TTimer
    Interval = 250
  end
end
