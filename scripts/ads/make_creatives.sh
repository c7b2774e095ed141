#!/usr/bin/env bash
# Draws the sample ad creatives with ffmpeg's own sources and text (nothing taken from
# elsewhere): the ad network's rewarded video and interstitial, and a house-ad campaign
# (landscape video, landscape interstitial, lobby icon). Output: assets/ads/creatives/.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out="$here/assets/ads/creatives"
mkdir -p "$out"
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# Network rewarded video: 8 s, a sunrise gradient with a sun rising and a title.
ff -f lavfi -i "gradients=s=640x360:c0=0x1d2b53:c1=0xff7a59:x0=0:y0=0:x1=0:y1=360:d=8:r=15:speed=0.02" \
  -vf "drawbox=x=0:y=280:w=640:h=80:color=0x2e4a3a@1:t=fill,\
geq=r='if(lt(hypot(X-320,Y-(300-T*20)),46),255,r(X,Y))':g='if(lt(hypot(X-320,Y-(300-T*20)),46),214,g(X,Y))':b='if(lt(hypot(X-320,Y-(300-T*20)),46),90,b(X,Y))',\
drawtext=fontfile=$bold:text='Sunrise Resort':fontsize=46:fontcolor=white:x=(w-tw)/2:y=48:shadowx=2:shadowy=2,\
drawtext=fontfile=$sans:text='Wake up by the sea':fontsize=24:fontcolor=white@0.9:x=(w-tw)/2:y=108" \
  -t 8 -c:v libvpx -b:v 400k -pix_fmt yuv420p -an "$out/network_rewarded.webm"

# Network interstitial: one picture.
ff -f lavfi -i "gradients=s=960x540:c0=0x0f4c5c:c1=0x5fa8a0:x0=0:y0=0:x1=960:y1=540:d=1:r=1" \
  -vf "drawbox=x=180:y=150:w=600:h=240:color=white@0.9:t=fill,\
drawtext=fontfile=$bold:text='Harbour Inn':fontsize=64:fontcolor=0x0f4c5c:x=(w-tw)/2:y=190,\
drawtext=fontfile=$sans:text='Rooms with a view of the boats':fontsize=30:fontcolor=0x333333:x=(w-tw)/2:y=290" \
  -frames:v 1 "$out/network_interstitial.png"

# House campaign: the publisher's other game, a garden shop.
ff -f lavfi -i "color=c=0x7cc46a:s=640x360:d=10:r=15" \
  -vf "geq=r='90+40*sin((X+T*60)/40)':g='170+30*sin((Y+T*30)/30)':b='80',\
drawbox=x=220:y=120:w=200:h=150:color=0x8b5a2b:t=fill,drawbox=x=200:y=100:w=240:h=30:color=0xc0392b:t=fill,\
drawtext=fontfile=$bold:text='Garden Shop Dash':fontsize=44:fontcolor=white:x=(w-tw)/2:y=30:shadowx=2:shadowy=2,\
drawtext=fontfile=$sans:text='Grow, sell, expand - free to play':fontsize=22:fontcolor=white:x=(w-tw)/2:y=300:shadowx=1:shadowy=1" \
  -t 10 -c:v libvpx -b:v 350k -pix_fmt yuv420p -an "$out/house_video_landscape.webm"

ff -f lavfi -i "color=c=0x7cc46a:s=960x540:d=1:r=1" \
  -vf "geq=r='90+40*sin(X/40)':g='170+30*sin(Y/30)':b='80',\
drawbox=x=330:y=190:w=300:h=220:color=0x8b5a2b:t=fill,drawbox=x=300:y=160:w=360:h=40:color=0xc0392b:t=fill,\
drawtext=fontfile=$bold:text='Garden Shop Dash':fontsize=64:fontcolor=white:x=(w-tw)/2:y=50:shadowx=3:shadowy=3,\
drawtext=fontfile=$sans:text='Play free now':fontsize=34:fontcolor=white:x=(w-tw)/2:y=460:shadowx=2:shadowy=2" \
  -frames:v 1 "$out/house_interstitial_landscape.png"

ff -f lavfi -i "color=c=0xc0392b:s=128x128:d=1:r=1" \
  -vf "drawbox=x=8:y=8:w=112:h=112:color=0x7cc46a:t=fill,drawbox=x=34:y=54:w=60:h=46:color=0x8b5a2b:t=fill,\
drawbox=x=28:y=42:w=72:h=14:color=0xc0392b:t=fill,drawtext=fontfile=$bold:text='GSD':fontsize=26:fontcolor=white:x=(w-tw)/2:y=12" \
  -frames:v 1 "$out/house_icon.png"

ls -l "$out"
