// The main window's form definition: read while the window is constructed.
// The link label's caption is a placeholder: the program puts the host of the
// site address it runs with in its place before it reads the definition.
object FmNoBorderCustom: TFmNoBorderCustom
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'FmNoBorderCustom'
  ClientHeight = 179
  ClientWidth = 381
  Color = 16776686
  TransparentColorValue = clScrollBar
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '宋体'
  Font.Style = []
  Position = poMainFormCenter
  ShowHint = True
  PixelsPerInch = 96
  TextHeight = 12
  object imgBottom: TImage
    Left = 0
    Top = 157
    Width = 381
    Height = 22
    Align = alBottom
    Picture.Data = resource('bar.png')
    Stretch = True
  end
  object imgTop: TImage
    Left = 0
    Top = 0
    Width = 381
    Height = 31
    Align = alTop
    Picture.Data = resource('bar.png')
    Stretch = True
  end
  object spbg: TShape
    Left = 0
    Top = 0
    Width = 381
    Height = 179
    Anchors = [akLeft, akTop, akRight, akBottom]
    Brush.Style = bsClear
    Pen.Color = 16768896
  end
  object btQuery: TFsImageButton
    Left = 280
    Top = 80
    Width = 60
    Height = 20
    AutoSize = True
    OnClick = btQueryClick
    AllowDown = False
    DownRadio = True
    Down = False
    Group = 0
    Picture.Picture.Data = resource('query-normal.png')
    Picture.TransparentColor = clPurple
    Picture.Transparent = True
    DisablePicture.TransparentColor = clPurple
    MouseOverPicture.Picture.Data = resource('query-hover.png')
    MouseOverPicture.TransparentColor = clPurple
    MouseOverPicture.Transparent = True
    MouseDownPicture.TransparentColor = clPurple
  end
  object btnMinimize: TFsImageButton
    Left = 297
    Top = 0
    Width = 28
    Height = 31
    ShowCaption = False
    Anchors = [akTop, akRight]
    Visible = False
    OnClick = btnMinimizeClick
    AllowDown = False
    DownRadio = True
    Down = False
    Group = 0
    Picture.Picture.Data = resource('minimize-normal.png')
    Picture.TransparentColor = clPurple
    Picture.Transparent = True
    DisablePicture.TransparentColor = clPurple
    MouseOverPicture.Picture.Data = resource('minimize-hover.png')
    MouseOverPicture.TransparentColor = clPurple
    MouseOverPicture.Transparent = True
    MouseDownPicture.Picture.Data = resource('minimize-down.png')
    MouseDownPicture.TransparentColor = clPurple
    MouseDownPicture.Transparent = True
  end
  object btnMaximize: TFsImageButton
    Left = 325
    Top = 0
    Width = 28
    Height = 31
    ShowCaption = False
    Anchors = [akTop, akRight]
    Visible = False
    OnClick = btnMaximizeClick
    AllowDown = False
    DownRadio = True
    Down = False
    Group = 0
    Picture.Picture.Data = resource('maximize-normal.png')
    Picture.TransparentColor = clPurple
    Picture.Transparent = True
    DisablePicture.TransparentColor = clPurple
    MouseOverPicture.Picture.Data = resource('maximize-hover.png')
    MouseOverPicture.TransparentColor = clPurple
    MouseOverPicture.Transparent = True
    MouseDownPicture.Picture.Data = resource('maximize-down.png')
    MouseDownPicture.TransparentColor = clPurple
    MouseDownPicture.Transparent = True
  end
  object btnClose: TFsImageButton
    Left = 353
    Top = 0
    Width = 28
    Height = 31
    ShowCaption = False
    Anchors = [akTop, akRight]
    OnClick = btnCloseClick
    AllowDown = False
    DownRadio = True
    Down = False
    Group = 0
    Picture.Picture.Data = resource('close-normal.png')
    Picture.TransparentColor = clPurple
    Picture.Transparent = True
    DisablePicture.TransparentColor = clPurple
    MouseOverPicture.Picture.Data = resource('close-hover.png')
    MouseOverPicture.TransparentColor = clPurple
    MouseOverPicture.Transparent = True
    MouseDownPicture.Picture.Data = resource('close-down.png')
    MouseDownPicture.TransparentColor = clPurple
    MouseDownPicture.Transparent = True
  end
  object lbTitle: TLabel
    Left = 17
    Top = 10
    Width = 230
    Height = 12
    Caption = 'Torvane v1.1'
    Font.Charset = GB2312_CHARSET
    Font.Color = 11857869
    Font.Height = -12
    Font.Name = '宋体'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object btnRestore: TFsImageButton
    Left = 325
    Top = 0
    Width = 28
    Height = 31
    ShowCaption = False
    Anchors = [akTop, akRight]
    Visible = False
    OnClick = btnRestoreClick
    AllowDown = False
    DownRadio = True
    Down = False
    Group = 0
    Picture.Picture.Data = resource('restore-normal.png')
    Picture.TransparentColor = clPurple
    Picture.Transparent = True
    DisablePicture.TransparentColor = clPurple
    MouseOverPicture.Picture.Data = resource('restore-hover.png')
    MouseOverPicture.TransparentColor = clPurple
    MouseOverPicture.Transparent = True
    MouseDownPicture.Picture.Data = resource('restore-down.png')
    MouseDownPicture.TransparentColor = clPurple
    MouseDownPicture.Transparent = True
  end
  object imgBottomLogo: TImage
    Left = 17
    Top = 158
    Width = 57
    Height = 18
    Cursor = crHandPoint
    Anchors = [akLeft, akBottom]
    Picture.Data = resource('logo.png')
    Stretch = True
    OnClick = lbUrlClick
  end
  object lbUrl: TLabel
    Left = 263
    Top = 160
    Width = 98
    Height = 14
    Cursor = crHandPoint
    Hint = '点击使用 更多工具'
    Anchors = [akRight, akBottom]
    Caption = '{site host}'
    Font.Charset = GB2312_CHARSET
    Font.Color = 15785678
    Font.Height = -14
    Font.Name = '宋体'
    Font.Style = []
    ParentFont = False
    ParentShowHint = False
    ShowHint = True
    Transparent = True
    OnClick = lbUrlClick
    OnMouseEnter = lbUrlMouseEnter
    OnMouseLeave = lbUrlMouseLeave
  end
  object etKeyWord: TFsEdit
    Left = 41
    Top = 79
    Width = 105
    Height = 20
    Hint = '输入关键词'
    TipFont.Charset = GB2312_CHARSET
    TipFont.Color = clGrayText
    TipFont.Height = -12
    TipFont.Name = '宋体'
    TipFont.Style = []
    Font.Charset = GB2312_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = '宋体'
    Font.Style = []
    ShowTip = True
    Tip = '输入关键词'
    BorderColor = 13738062
    BorderColorHover = 16770171
    NumberOnly = False
    MaxLength = 4096
    ParentFont = False
    ParentShowHint = False
    ShowHint = True
    TabOrder = 0
    OnEnter = etwanwanEnter
    OnKeyDown = etwanwanKeyDown
    OnKeyPress = etwanwanKeyPress
    OnMouseEnter = etwanwanMouseEnter
    OnMouseUp = etwanwanMouseUp
  end
  object etwanwan: TFsEdit
    Left = 152
    Top = 79
    Width = 122
    Height = 20
    Hint = '输入旺旺或商品链接'
    TipFont.Charset = GB2312_CHARSET
    TipFont.Color = clGrayText
    TipFont.Height = -12
    TipFont.Name = '宋体'
    TipFont.Style = []
    Font.Charset = GB2312_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = '宋体'
    Font.Style = []
    ShowTip = True
    Tip = '输入旺旺或商品链接'
    BorderColor = 13738062
    BorderColorHover = 16770171
    NumberOnly = False
    MaxLength = 4096
    ParentFont = False
    ParentShowHint = False
    ShowHint = True
    TabOrder = 1
    OnEnter = etwanwanEnter
    OnKeyDown = etwanwanKeyDown
    OnKeyPress = etwanwanKeyPress
    OnMouseEnter = etwanwanMouseEnter
    OnMouseUp = etwanwanMouseUp
  end
  object wb1: TWebBrowser
    Left = 369
    Top = 200
    Width = 300
    Height = 150
    AlignWithMargins = True
    Margins.Left = 1
    Margins.Top = 0
    Margins.Right = 1
    Margins.Bottom = 0
    TabOrder = 2
  end
  object tm1: TTimer
    Interval = 1
    OnTimer = tm1Timer
  end
end
